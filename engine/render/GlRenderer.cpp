#include "engine/render/GlRenderer.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/BackgroundRows.hpp"
#include "engine/render/GlShaders.hpp"
#include "engine/render/OverlayBatches.hpp"
#include "engine/render/OverlayCull.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Compiles the target's shader header followed by the concatenation of `sources`.
GLuint Compile(GLenum type, std::initializer_list<const char*> sources, std::string& error) {
    GLuint s = glCreateShader(type);
    std::vector<const char*> pieces{detail::kShaderHeader};
    pieces.insert(pieces.end(), sources.begin(), sources.end());
    // With a null length array GL reads each piece up to its terminating zero and joins them in
    // order, so a name must be declared in an earlier piece than the one that uses it.
    glShaderSource(s, static_cast<GLsizei>(pieces.size()), pieces.data(), nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    // The log is cut to fit the buffer. The failed shader is deleted here, and 0 is returned
    // because GL gives no shader that name.
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns a linked program that the caller must delete, or 0 with the reason in `error`. Whatever
// was made before a failing step is deleted on the way out.
GLuint Link(std::initializer_list<const char*> vs, std::initializer_list<const char*> fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader attached to a program is only marked for deletion, and GL frees it together with
    // the program. Deleting here therefore covers both the failed and the successful link.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Plain GL names with no destructor: a copy refers to the same objects, and DeleteMesh has to be
// called to free them. A `vao` of 0 tells Upload to make the objects first.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

// `version` is the Mesh::version() last uploaded and `lastUsed` the frame that last asked for the
// mesh. Custom compares the first, EvictCustomMeshes the second.
struct CustomGpuMesh {
    GpuMesh gpu;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
};

// Frames a mesh made by code stays uploaded after it was last drawn.
constexpr uint64_t kCustomMeshFrames = 120;

// The attribute pointers set on the overlay vertex array in Create describe this layout, so a
// changed member needs a change there and in the overlay shaders.
struct OverlayVertex {
    Vector2 pos;
    Vector2 uv;
    Vector4 color;
};

struct Texture {
    GLuint id = 0;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
    AlphaCoverage coverage; // where the picture is not see-through
};

// Decodes display colour to linear light with a plain 2.2 power, so 0.8 becomes about 0.61 while 0
// and 1 stay as they are.
Vector3 Linear(float r, float g, float b) { return {std::pow(r, 2.2f), std::pow(g, 2.2f), std::pow(b, 2.2f)}; }

// The light, as GLSL constants ahead of kLightFace: one directional light (the direction it
// travels) with a sky/ground ambient, in linear colour. Each float is written with 17 digits,
// so the shader reads back exactly the value worked out here.
std::string LightConstants() {
    // The negative y sends the light downward. The vector is about 1.02 long before it is
    // normalized, giving roughly (0.34, -0.83, 0.44).
    const Vector3 light = glm::normalize(Vector3(0.35f, -0.85f, 0.45f));
    // The strength is applied after decoding, so it scales linear light: green becomes 0.97 to the
    // power 2.2, about 0.935, times 0.78, or about 0.73.
    const Vector3 lightColor = Linear(1.f, 0.97f, 0.92f) * 0.78f;
    const Vector3 sky = Linear(0.80f, 0.84f, 0.96f) * 0.62f;
    const Vector3 ground = Linear(0.62f, 0.56f, 0.56f) * 0.42f;
    std::string out;
    auto add = [&out](const char* name, const Vector3& v) {
        char line[160];
        // %g drops the decimal point of a whole number, which the vec3 constructor accepts because
        // it converts integers. The longest line these names and three floats can give is well
        // under 160 characters.
        std::snprintf(line, sizeof line, "const vec3 %s = vec3(%.17g, %.17g, %.17g);\n", name,
                      static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z));
        out += line;
    };
    add("kLightDir", light);
    add("kLightColor", lightColor);
    add("kSkyColor", sky);
    add("kGroundColor", ground);
    return out;
}

} // namespace

// The frame's colour buffers. In the browser they have no alpha, as the page's canvas has none
// (WebGL 2 resolves a multisampled buffer only into one of the same format); the frame's alpha
// is never read (blending weighs by the drawn colour's alpha, screenshots are opaque).
#ifdef __EMSCRIPTEN__
constexpr GLenum kFrameColorFormat = GL_RGB8, kFrameColorLayout = GL_RGB;
#else
constexpr GLenum kFrameColorFormat = GL_RGBA8, kFrameColorLayout = GL_RGBA;
#endif

struct GlRenderer::Impl {
    GlRendererOptions options;
    GLuint meshProgram = 0, facetedProgram = 0, dissolveProgram = 0, vertexLitProgram = 0, faceLitProgram = 0, spriteProgram = 0,
           backgroundProgram = 0, overlayProgram = 0, overlayPlainProgram = 0;
    GpuMesh meshes[kBuiltinMeshCount];
    GpuMesh coarse[kBuiltinMeshCount][kRoundDetailLevels - 1]; // the round meshes' coarser levels
    std::unordered_map<uint64_t, CustomGpuMesh> customMeshes; // by Mesh::id()
    std::map<std::array<int, 3>, CustomGpuMesh> gridBoxes;   // MakeBoxGrid's, by their cells
    GLuint instanceBuffer = 0;
    GLuint emptyVao = 0;
    GLuint overlayVao = 0, overlayVbo = 0;
    GLuint whiteTexture = 0;
    // Framebuffers: multisampled target (when msaa > 0) and the resolved image.
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    GLint twoSidedLocation[5] = {-1, -1, -1, -1, -1}; // "uTwoSided" of the mesh, dissolve, faceted, vertex-lit and face-lit programs
    int fbWidth = 0, fbHeight = 0;
    int samples = 0;
    bool resolved = true; // whether `fbo` holds the last frame (multisampled frames are resolved on demand)
    bool resolveIntoWindow = true; // until the driver refuses (see the end of DrawFrame)
    bool resolveChecked = false;
    std::vector<OverlayVertex> overlayVerts;
    std::vector<OverlayQuad> shownOverlay; // the overlay's quads that change a pixel, kept between frames
    OverlayBatches overlayBatches;
    BackgroundRows backgroundRows;
    std::vector<InstanceData> transparentRun; // one run of the see-through pass, kept between frames
    std::unordered_map<int, Texture> textures;
    int nextTexture = 1;
    // Looked up by a view of the text, so that finding a label drawn before copies nothing.
    std::map<std::tuple<std::string, int, bool>, int, std::less<>> textCache;
    std::unordered_map<const void*, int> pixelCache;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    bool ttfReady = false;
    bool fontFailed = false;
    uint64_t frame = 0;

    ~Impl() {
        for (auto& [k, f] : fonts) TTF_CloseFont(f);
        if (ttfReady) TTF_Quit();
        for (auto& [h, t] : textures) glDeleteTextures(1, &t.id);
        for (auto& m : meshes) DeleteMesh(m);
        for (auto& levels : coarse)
            for (auto& m : levels) DeleteMesh(m);
        for (auto& [id, c] : customMeshes) DeleteMesh(c.gpu);
        for (auto& [cells, c] : gridBoxes) DeleteMesh(c.gpu);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &overlayVao);
        glDeleteBuffers(1, &overlayVbo);
        glDeleteTextures(1, &whiteTexture);
        DeleteTargets();
        for (GLuint p : {meshProgram, facetedProgram, dissolveProgram, vertexLitProgram, faceLitProgram, spriteProgram, backgroundProgram,
                         overlayProgram, overlayPlainProgram})
            glDeleteProgram(p);
    }

    // Works before the first MakeTargets and with either sample mode, since unused names are 0.
    // Clearing the names afterwards keeps a second call from deleting objects GL may have since
    // created under the same numbers.
    void DeleteTargets() {
        glDeleteFramebuffers(1, &msFbo);
        glDeleteRenderbuffers(1, &msColor);
        glDeleteRenderbuffers(1, &msDepth);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
        msFbo = msColor = msDepth = fbo = color = depth = 0;
    }

    bool MakeTargets(int w, int h) {
        DeleteTargets();
        fbWidth = w;
        fbHeight = h;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, kFrameColorFormat, w, h, 0, kFrameColorLayout, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (samples == 0) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
        if (samples > 0) {
            glGenFramebuffers(1, &msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
            glGenRenderbuffers(1, &msColor);
            glBindRenderbuffer(GL_RENDERBUFFER, msColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, kFrameColorFormat, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
            glGenRenderbuffers(1, &msDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
        }
        return true;
    }

    // Resolves the multisampled frame into `fbo`, the image screenshots read (leaves both bound).
    void ResolveIntoImage() {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glBlitFramebuffer(0, 0, fbWidth, fbHeight, 0, 0, fbWidth, fbHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }

    // Makes `m`'s vertex array over `d`, with the per-instance attributes from the shared
    // instance buffer.
    void Upload(GpuMesh& m, const MeshData& d) {
        // The objects are made once. A later call for the same mesh refills the same buffers and
        // sets the attributes again, so a changed mesh keeps its names.
        if (!m.vao) {
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glGenBuffers(1, &m.ebo);
        }
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(MeshVertex)),
                     d.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // The element buffer binding is stored in the vertex array, so it must be made while
        // `m.vao` is bound and is then restored by binding the vertex array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
                     d.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(d.indices.size());
        // glVertexAttribPointer records whichever buffer is bound at the time of the call.
        // Switching here makes locations 0 to 2 read the mesh's vertices and 3 to 9 the shared
        // instances.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // A matrix attribute takes one location per column: with 16-byte columns, those at offsets
        // 0, 16, 32 and 48 of `model` go to locations 3, 4, 5 and 6.
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(3 + c);
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(offsetof(InstanceData, model) + sizeof(Vector4) * c));
            // A divisor of 1 moves the attribute on once per instance. Without it each vertex
            // would read the next instance's data.
            glVertexAttribDivisor(3 + c, 1);
        }
        const size_t offs[3] = {offsetof(InstanceData, color), offsetof(InstanceData, color2),
                                offsetof(InstanceData, params)};
        // Locations 7, 8 and 9 carry `color`, `color2` and `params`; the mesh and sprite shaders
        // have to declare the same numbers.
        for (int a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(7 + a);
            glVertexAttribPointer(7 + a, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(offs[a]));
            glVertexAttribDivisor(7 + a, 1);
        }
        glBindVertexArray(0);
    }

    void UploadMeshes() {
        glGenBuffers(1, &instanceBuffer);
        for (int i = 0; i < kBuiltinMeshCount; ++i) {
            Upload(meshes[i], GetBuiltinMesh(static_cast<BuiltinMesh>(i)));
            if (IsRound(static_cast<BuiltinMesh>(i)))
                for (int l = 1; l < kRoundDetailLevels; ++l) Upload(coarse[i][l - 1], GetBuiltinMesh(static_cast<BuiltinMesh>(i), l));
        }
    }

    // Level `detail` of built-in `mesh` (see RoundDetail).
    const GpuMesh& Builtin(BuiltinMesh mesh, int detail) {
        const int m = static_cast<int>(mesh);
        return detail > 0 && IsRound(mesh) ? coarse[m][std::min(detail, kRoundDetailLevels - 1) - 1] : meshes[m];
    }

    // The uploaded copy of a mesh made by code, (re)uploaded when it is new or has changed.
    const GpuMesh& Custom(const Mesh& mesh) {
        // An id not in the map, whether new or evicted earlier, gets an empty entry here. The
        // returned reference holds through the draw, since growing the map does not move its
        // elements and eviction waits for the end of the frame.
        CustomGpuMesh& c = customMeshes[mesh.id()];
        if (c.version != mesh.version()) {
            Upload(c.gpu, mesh.data());
            c.version = mesh.version();
        }
        c.lastUsed = frame;
        return c.gpu;
    }

    // The uploaded box cut into `cells`, made on its first use.
    const GpuMesh& GridBox(const std::array<int, 3>& cells) {
        CustomGpuMesh& c = gridBoxes[cells];
        if (!c.gpu.vao) Upload(c.gpu, MakeBoxGrid(cells));
        c.lastUsed = frame;
        return c.gpu;
    }

    // Drops the uploads of meshes no frame has drawn for a while (their objects are gone, or a
    // box changed size).
    void EvictCustomMeshes() {
        auto evict = [&](auto& uploads) {
            for (auto it = uploads.begin(); it != uploads.end();) {
                if (frame - it->second.lastUsed > kCustomMeshFrames) {
                    DeleteMesh(it->second.gpu);
                    it = uploads.erase(it);
                } else {
                    ++it;
                }
            }
        };
        evict(customMeshes);
        evict(gridBoxes);
    }

    static void DeleteMesh(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        // With the names back at 0, an Upload into the same struct would make new objects instead
        // of using deleted ones.
        m = {};
    }

    void DrawInstanced(BuiltinMesh mesh, const InstanceData* data, size_t count) {
        DrawInstanced(meshes[static_cast<int>(mesh)], data, count);
    }
    // Draws `count` copies with whatever program, blending and culling the caller has set.
    // Instances start at the front of the buffer, where the attribute pointers expect them, so no
    // pointer has to be set per draw.
    void DrawInstanced(const GpuMesh& m, const InstanceData* data, size_t count) {
        if (count == 0) return;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Orphan the buffer each draw so the driver never waits on the previous use.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(InstanceData)), data, GL_STREAM_DRAW);
        glBindVertexArray(m.vao);
        // The null pointer means offset 0 in the element buffer that the vertex array remembers.
        // The index type must match the uint32_t indices of MeshData.
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    }

    // Starts SDL_ttf on the first request and keeps one open font per size and weight. The cache
    // owns the font, so callers must not close it. One failure to open, at whatever size, turns
    // text off for the rest of this renderer's life.
    TTF_Font* Font(int size, bool bold) {
        if (fontFailed) return nullptr;
        if (!ttfReady) {
            if (TTF_Init() != 0) {
                Log::Error(std::string("text cannot be drawn: ") + TTF_GetError());
                fontFailed = true;
                return nullptr;
            }
            ttfReady = true;
        }
        auto key = std::make_pair(size, bold);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(options.fontPath.c_str(), size);
        if (!f) {
            Log::Error(options.fontPath + ": the font cannot be opened (" + TTF_GetError() +
                       "); text will not be drawn");
            fontFailed = true;
            return nullptr;
        }
        // Bold is a style set on the open font, not a separate font file. That is why the weight
        // is part of the key: the regular and bold fonts of one size must be separate objects.
        if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        fonts[key] = f;
        return f;
    }

    // `filter` GL_LINEAR for pictures drawn at any size; GL_NEAREST for text, which the overlay
    // always draws texel for pixel at whole pixels (there it is the same picture, and it spares
    // a CPU rasteriser the four-texel blend).
    int AddTexture(const void* rgba, int w, int h, GLint filter) {
        Texture t;
        t.w = w;
        t.h = h;
        t.lastUsed = frame;
        t.coverage = AlphaCoverage::Of(static_cast<const uint8_t*>(rgba), w, h);
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const int handle = nextTexture++;
        textures[handle] = t;
        return handle;
    }

    // Text textures not drawn for a few seconds are dropped (labels that change every frame,
    // such as a clock, would otherwise pile up).
    // True when any was dropped.
    bool EvictText() {
        bool dropped = false;
        for (auto it = textCache.begin(); it != textCache.end();) {
            auto t = textures.find(it->second);
            // DrawFrame calls this on every 60th frame, so a label last drawn in frame 10 survives
            // frame 300 (290 frames old) and goes in frame 360. The texture and its cache entry
            // are removed together, which TextTexture depends on.
            if (t != textures.end() && frame - t->second.lastUsed > 300) {
                glDeleteTextures(1, &t->second.id);
                textures.erase(t);
                it = textCache.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
        return dropped;
    }
};

std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window, const GlRendererOptions& options,
                                               std::string& error) {
#ifndef __EMSCRIPTEN__ // in the browser the window's context is WebGL 2 or none at all
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; this context offers " + std::to_string(epoxy_gl_version() / 10) +
                "." + std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
#endif
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->m_window = &window;
    r->m_impl = std::make_unique<Impl>();
    Impl& g = *r->m_impl;
    g.options = options;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    g.samples = std::clamp(options.msaa, 0, static_cast<int>(maxSamples));
    using namespace detail;
    const std::string lightSource = LightConstants();
    const char* light = lightSource.c_str();
    if (!(g.meshProgram = Link({light, kLightFace, kMeshVertex}, {light, kLightFace, kLightViewTerms, kLightView, kMeshLighting, kMeshFragment}, error)) ||
        !(g.dissolveProgram = Link({light, kLightFace, kMeshVertex}, {light, kLightFace, kLightViewTerms, kLightView, kMeshLighting, kDissolveFragment}, error)) ||
        !(g.facetedProgram = Link({kFaceted, light, kLightFace, kMeshVertex}, {light, kLightFace, kLightViewTerms, kLightView, kFacetedFragment}, error)) ||
        !(g.vertexLitProgram = Link({kVertexLit, light, kLightFace, kLightViewTerms, kMeshVertex}, {kVertexLit, kVertexLitFragment}, error)) ||
        !(g.faceLitProgram = Link({kFaceLit, light, kLightFace, kLightViewTerms, kMeshVertex}, {kFaceLit, kVertexLitFragment}, error)) ||
        !(g.spriteProgram = Link({kSpriteVertex}, {kSpriteFragment}, error)) ||
        !(g.backgroundProgram = Link({kBackgroundVertex}, {kBackgroundFragment}, error)) ||
        !(g.overlayProgram = Link({kOverlayVertex}, {kOverlayFragment}, error)) ||
        !(g.overlayPlainProgram = Link({kOverlayVertex}, {kOverlayPlainFragment}, error)))
        return nullptr;
    g.twoSidedLocation[0] = glGetUniformLocation(g.meshProgram, "uTwoSided");
    g.twoSidedLocation[1] = glGetUniformLocation(g.dissolveProgram, "uTwoSided");
    g.twoSidedLocation[2] = glGetUniformLocation(g.facetedProgram, "uTwoSided");
    g.twoSidedLocation[3] = glGetUniformLocation(g.vertexLitProgram, "uTwoSided");
    g.twoSidedLocation[4] = glGetUniformLocation(g.faceLitProgram, "uTwoSided");
    g.UploadMeshes();
    glGenVertexArrays(1, &g.emptyVao);
    glGenVertexArrays(1, &g.overlayVao);
    glBindVertexArray(g.overlayVao);
    glGenBuffers(1, &g.overlayVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.overlayVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &g.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, g.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (!g.MakeTargets(window.drawableWidth(), window.drawableHeight())) {
        error = "the offscreen framebuffer cannot be made";
        return nullptr;
    }
    return r;
}

// Defined here because destroying m_impl needs the complete Impl, which only this source file has.
GlRenderer::~GlRenderer() = default;

// Asks the window each time, so a resize shows up at once, while `fbWidth` and `fbHeight` keep the
// size of the current targets. DrawFrame compares the two.
int GlRenderer::width() const { return m_window->drawableWidth(); }
int GlRenderer::height() const { return m_window->drawableHeight(); }

void GlRenderer::DrawFrame(const DrawList& list, const std::vector<OverlayQuad>& overlay) {
    Impl& g = *m_impl;
    ++g.frame;
    const int w = width(), h = height();
    if (w != g.fbWidth || h != g.fbHeight) g.MakeTargets(w, h);
    int calls = 0;

    glBindFramebuffer(GL_FRAMEBUFFER, g.samples > 0 ? g.msFbo : g.fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // A background covers every pixel that nothing else covers, so its frames clear only depth.
    const bool covered = list.hasCamera && list.hasBackground;
    const Color& cc = list.clearColor;
    glClearColor(cc.r, cc.g, cc.b, 1.f);
    glClear(covered ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (list.hasCamera) {
        const Matrix4x4 viewProj = list.projection * list.view;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW); // our meshes wind clockwise seen from the front
        for (GLuint p : {g.faceLitProgram, g.vertexLitProgram, g.dissolveProgram, g.facetedProgram, g.meshProgram}) {
            glUseProgram(p);
            glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
            glUniform3fv(glGetUniformLocation(p, "uCameraPos"), 1, &list.cameraPosition[0]);
            glUniform1i(glGetUniformLocation(p, "uTwoSided"), 0);
        }
        glDisable(GL_BLEND);
        // Whole objects first, each mesh's batch near to far (faceted meshes with the programs
        // that take their faces' light from the vertex shader: wholly for the small ones the
        // draw list puts first, flat for the far ones among them, and for the large cubes, cut
        // into cells of their size; the view's terms per pixel for the other large ones, planes
        // and quads); then the dissolving ones (kept at the end of their batch by the draw
        // list), whose program may discard and so shades before the depth test.
        GLuint bound = 0;
        const GLuint programs[5] = {g.meshProgram, g.dissolveProgram, g.facetedProgram, g.vertexLitProgram, g.faceLitProgram};
        auto draw = [&](int m, int program, size_t begin, size_t end, int detail = 0) {
            if (end <= begin) return;
            const GLuint p = programs[program];
            if (p != bound) glUseProgram(bound = p);
            // Planes and quads are seen from both sides.
            const bool flat = m == static_cast<int>(BuiltinMesh::Plane) || m == static_cast<int>(BuiltinMesh::Quad);
            if (flat) {
                glDisable(GL_CULL_FACE);
                glUniform1i(g.twoSidedLocation[program], 1);
            }
            g.DrawInstanced(g.Builtin(static_cast<BuiltinMesh>(m), detail), list.opaque[static_cast<size_t>(m)].data() + begin, end - begin);
            if (flat) {
                glEnable(GL_CULL_FACE);
                glUniform1i(g.twoSidedLocation[program], 0);
            }
            ++calls;
        };
        for (int m = 0; m < kBuiltinMeshCount; ++m) {
            const size_t whole = list.WholeCount(static_cast<BuiltinMesh>(m));
            const size_t small = list.vertexLit[static_cast<size_t>(m)], flat = list.faceLit[static_cast<size_t>(m)];
            draw(m, 4, 0, flat);
            draw(m, 3, flat, small);
            if (IsRound(static_cast<BuiltinMesh>(m))) { // by level of detail
                for (const DrawList::DetailRun& run : list.detailRuns)
                    if (run.mesh == static_cast<BuiltinMesh>(m)) draw(m, 0, run.begin, run.end, run.detail);
                continue;
            }
            if (m != static_cast<int>(BuiltinMesh::Cube)) {
                draw(m, GetBuiltinMesh(static_cast<BuiltinMesh>(m)).faceted ? 2 : 0, small, whole);
                continue;
            }
            // The large boxes, each cut into cells lit at their corners like the small ones.
            for (const DrawList::GridRun& run : list.gridRuns) {
                if (g.vertexLitProgram != bound) glUseProgram(bound = g.vertexLitProgram);
                g.DrawInstanced(g.GridBox(run.cells), list.opaque[static_cast<size_t>(m)].data() + run.begin, run.end - run.begin);
                ++calls;
            }
        }
        for (int m = 0; m < kBuiltinMeshCount; ++m)
            draw(m, 1, list.WholeCount(static_cast<BuiltinMesh>(m)), list.opaque[static_cast<size_t>(m)].size());

        // Meshes made by code: one call each, from both sides (their winding is the maker's).
        if (!list.custom.empty()) {
            glUseProgram(g.meshProgram);
            glDisable(GL_CULL_FACE);
            glUniform1i(g.twoSidedLocation[0], 1);
            for (const CustomItem& item : list.custom) {
                g.DrawInstanced(g.Custom(*item.mesh), &item.data, 1);
                ++calls;
            }
            glUniform1i(g.twoSidedLocation[0], 0);
            glEnable(GL_CULL_FACE);
        }

        // The background after the opaque pass: the depth test keeps it to uncovered pixels.
        if (list.hasBackground) {
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            glUseProgram(g.backgroundProgram);
            const Color& t = list.backgroundTop;
            const Color& b = list.backgroundBottom;
            glUniform4f(glGetUniformLocation(g.backgroundProgram, "uTop"), t.r, t.g, t.b, t.a);
            glUniform4f(glGetUniformLocation(g.backgroundProgram, "uBottom"), b.r, b.g, b.b, b.a);
            glBindVertexArray(g.emptyVao);
            // Only where the large boxes of the opaque pass leave room for it.
            const auto cube = static_cast<size_t>(BuiltinMesh::Cube);
            const size_t large = list.vertexLit[cube], boxes = list.WholeCount(BuiltinMesh::Cube) - large;
            g.backgroundRows.Build(viewProj, list.opaque[cube].data() + large, boxes, w, h);
            const auto& runs = g.backgroundRows.runs();
            const bool whole = runs.size() == 1 && runs[0].x0 == 0 && runs[0].x1 == w && runs[0].y0 == 0 && runs[0].y1 == h;
            if (!whole) glEnable(GL_SCISSOR_TEST);
            for (const BackgroundRows::Run& run : runs) {
                if (!whole) glScissor(run.x0, run.y0, run.x1 - run.x0, run.y1 - run.y0);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                ++calls;
            }
            glDisable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
        }
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        if (!list.shadows.empty()) {
            glUseProgram(g.spriteProgram);
            glUniformMatrix4fv(glGetUniformLocation(g.spriteProgram, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.f, -1.f);
            g.DrawInstanced(BuiltinMesh::Quad, list.shadows.data(), list.shadows.size());
            glDisable(GL_POLYGON_OFFSET_FILL);
            ++calls;
        }
        if (!list.transparent.empty()) {
            glUseProgram(g.meshProgram);
            glEnable(GL_CULL_FACE);
            std::vector<InstanceData>& run = g.transparentRun;
            run.clear();
            for (size_t i = 0; i < list.transparent.size(); ++i) {
                const TransparentItem& item = list.transparent[i];
                if (item.custom) {
                    glDisable(GL_CULL_FACE);
                    glUniform1i(g.twoSidedLocation[0], 1);
                    g.DrawInstanced(g.Custom(*item.custom), &item.data, 1);
                    glUniform1i(g.twoSidedLocation[0], 0);
                    glEnable(GL_CULL_FACE);
                    ++calls;
                    continue;
                }
                run.push_back(item.data);
                if (i + 1 == list.transparent.size() || list.transparent[i + 1].custom ||
                    list.transparent[i + 1].mesh != item.mesh) {
                    g.DrawInstanced(list.transparent[i].mesh, run.data(), run.size());
                    ++calls;
                    run.clear();
                }
            }
            glDisable(GL_CULL_FACE);
        }
        if (!list.particles.empty()) {
            glUseProgram(g.spriteProgram);
            glUniformMatrix4fv(glGetUniformLocation(g.spriteProgram, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
            g.DrawInstanced(BuiltinMesh::Quad, list.particles.data(), list.particles.size());
            ++calls;
        }
        glDepthMask(GL_TRUE);
    }

    // Overlay: one draw per run of quads with the same texture, leaving out the quads that
    // cannot change a pixel (off the screen, or sampling only see-through texels there).
    // A texture counts as used either way (text not drawn for a while is dropped).
    g.shownOverlay.clear();
    for (const OverlayQuad& q : overlay) {
        const auto t = q.texture ? g.textures.find(q.texture) : g.textures.end();
        if (t != g.textures.end()) t->second.lastUsed = g.frame;
        if (!OverlayQuadShowsNothing(q, w, h, t != g.textures.end() ? &t->second.coverage : nullptr)) g.shownOverlay.push_back(q);
    }
    if (!g.shownOverlay.empty()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (GLuint p : {g.overlayPlainProgram, g.overlayProgram}) { // the textured one stays bound
            glUseProgram(p);
            glUniform2f(glGetUniformLocation(p, "uScreen"), static_cast<float>(w), static_cast<float>(h));
        }
        glUniform1i(glGetUniformLocation(g.overlayProgram, "uTexture"), 0);
        GLuint bound = g.overlayProgram;
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(g.overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.overlayVbo);
        // One upload for the whole overlay, then one draw per group of quads with one texture
        // (OverlayBatches: regrouped only where that cannot change a pixel).
        g.overlayBatches.Build(g.shownOverlay);
        g.overlayVerts.clear();
        for (uint32_t i : g.overlayBatches.order()) {
            const OverlayQuad& q = g.shownOverlay[i];
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k : order) g.overlayVerts.push_back({q.corners[k], q.uvs[k], q.color});
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.overlayVerts.size() * sizeof(OverlayVertex)),
                     g.overlayVerts.data(), GL_STREAM_DRAW);
        for (const OverlayBatches::Batch& batch : g.overlayBatches.batches()) {
            GLuint tex = g.whiteTexture;
            if (auto it = g.textures.find(batch.texture); it != g.textures.end()) {
                tex = it->second.id;
                it->second.lastUsed = g.frame;
            }
            // Untextured runs (the white texture) skip the fetch.
            const GLuint p = tex == g.whiteTexture ? g.overlayPlainProgram : g.overlayProgram;
            if (p != bound) glUseProgram(bound = p);
            glBindTexture(GL_TEXTURE_2D, tex);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first * 6), static_cast<GLsizei>(batch.count * 6));
            ++calls;
        }
    }
    glBindVertexArray(0);

    // Show. Multisampled, the frame is resolved straight into the window, and the resolved
    // image that screenshots read is made only when one is asked for (ReadPixels): one pass
    // over the frame fewer, which a CPU rasteriser does as a shader over every pixel (on
    // Mesa's llvmpipe an eighth of a 1080 x 1920 frame at 4 samples). WebGL 2, and GL before
    // 4.4, may refuse to resolve into a buffer of another format (the window's may have no
    // alpha; in the browser our buffers have none either, see kFrameColorFormat), so the first
    // such resolve is checked; refused, frames are resolved into our image and copied from it.
    bool shown = false;
    if (g.samples > 0 && g.resolveIntoWindow) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (!g.resolveChecked) // errors of earlier calls are not this one's (a few at most)
            for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
            }
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        shown = true;
        if (!g.resolveChecked) {
            g.resolveChecked = true;
            if (glGetError() != GL_NO_ERROR) {
                g.resolveIntoWindow = shown = false;
                Log::Info("renderer: the driver does not resolve into the window; frames go through our own image");
            }
        }
    }
    g.resolved = !shown;
    if (!shown) {
        if (g.samples > 0) g.ResolveIntoImage();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    if (g.frame % 60 == 0 && g.EvictText()) ++m_textGeneration;
    g.EvictCustomMeshes();
    m_stats.drawCalls = calls;
    m_stats.instances = list.InstanceCount();
    m_stats.uiElements = static_cast<int>(overlay.size());
}

void GlRenderer::Present() { m_window->Swap(); }

bool GlRenderer::ReadPixels(PixelImage& out) {
    Impl& g = *m_impl;
    if (!g.fbo) return false;
    if (!g.resolved) { // the last frame, multisampled
        g.ResolveIntoImage();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        g.resolved = true;
    }
    out.width = g.fbWidth;
    out.height = g.fbHeight;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    std::vector<uint8_t> rows(out.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows start at the bottom; images start at the top.
    const size_t stride = static_cast<size_t>(out.width) * 4;
    for (int y = 0; y < out.height; ++y)
        std::copy_n(rows.data() + static_cast<size_t>(out.height - 1 - y) * stride, stride,
                    out.rgba.data() + static_cast<size_t>(y) * stride);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255; // the frame is opaque
    return true;
}

int GlRenderer::TextTexture(const std::string& text, int pixelSize, bool bold, int& w, int& h) {
    Impl& g = *m_impl;
    w = h = 0;
    if (text.empty() || pixelSize <= 0) return 0;
    if (auto it = g.textCache.find(std::make_tuple(std::string_view(text), pixelSize, bold)); it != g.textCache.end()) {
        const Texture& t = g.textures[it->second];
        w = t.w;
        h = t.h;
        return it->second;
    }
    TTF_Font* font = g.Font(pixelSize, bold);
    if (!font) return 0;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return 0;
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4, pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4);
    w = rgba->w;
    h = rgba->h;
    SDL_FreeSurface(rgba);
    const int handle = g.AddTexture(pixels.data(), w, h, GL_NEAREST);
    g.textCache.emplace(std::make_tuple(text, pixelSize, bold), handle);
    return handle;
}

int GlRenderer::PixelTexture(const void* key, const uint8_t* rgba, int w, int h) {
    Impl& g = *m_impl;
    if (auto it = g.pixelCache.find(key); it != g.pixelCache.end()) return it->second;
    if (!rgba || w <= 0 || h <= 0) return 0;
    const int handle = g.AddTexture(rgba, w, h, GL_LINEAR);
    g.pixelCache[key] = handle;
    return handle;
}

} // namespace engine
