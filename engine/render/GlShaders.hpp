#pragma once
// GLSL sources of the renderer's programs: one source for both targets. Every program is
// compiled as kShaderHeader followed by its pieces; the header is the only difference between
// the desktop (GLSL 3.30 core) and the browser (GLSL ES 3.00 on WebGL 2, with the precision
// that ES needs declared and the desktop gets by default).

namespace engine::detail {

//
// SCREEN_LINEAR marks values that are linear on the screen (full-screen and overlay passes,
// drawn with w = 1): the desktop interpolates them without the perspective divide, which gives
// the same values there and spares a CPU rasteriser a division per pixel; GLSL ES 3.00 has no
// such qualifier and interpolates them as usual.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n#define SCREEN_LINEAR\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n#define SCREEN_LINEAR noperspective\n";
#endif

// Meshes: Standard, Block, Rock and Unlit share one vertex shader; per-instance attributes
// carry the model matrix, the colours and the parameters (colour change, dissolve, lit).
// Three fragment programs use it: kMeshFragment for whole objects (no discard, so the depth
// test runs before shading and hidden pixels cost nothing), kDissolveFragment for rocks that
// are dissolving, and kFacetedFragment for whole objects whose mesh is made of flat faces.
//
// Faceted meshes (cubes, planes, quads) have one normal on each face, so every term of the
// light that does not depend on the view (the ambient and the diffuse light, and n.l) is the
// same on the whole face: with kFaceted before kMeshVertex the vertex shader works those out
// once and hands them on as flat values, and the fragment shader keeps only the view's terms.
// The picture is the one the general program draws (up to the rounding of the interpolation
// that the flat values skip).
inline constexpr const char* kFaceted = "#define FACETED 1\n";

// The light is fixed: the renderer writes it as constants (kLightDir, the direction the light
// travels, kLightColor, kSkyColor and kGroundColor, linear) ahead of kLightFace in every mesh
// program. Constants rather than uniforms, because a CPU rasteriser may fetch a fragment
// shader's uniforms lane by lane.
//
// The terms of the light that do not depend on the view, shared by the vertex shader (faceted
// meshes) and the fragment programs.
inline constexpr const char* kLightFace = R"(
// A sky/ground ambient and the diffuse light of the directional light on `base` (linear).
vec3 ShadeFace(vec3 base, vec3 n) {
    float diffuse = max(dot(n, -kLightDir), 0.0);
    vec3 ambient = mix(kGroundColor, kSkyColor, n.y * 0.5 + 0.5);
    return base * (ambient + kLightColor * diffuse);
}
)";

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iColor2;
layout(location = 9) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform bool uTwoSided; // flat meshes seen from both sides: light the side facing the camera
out vec3 vView;
#ifdef VERTEX_LIT
VERTEX_LIT_INTERPOLATION out vec4 vLit; // the whole light, in display colour, and the alpha
#elif defined(FACETED)
flat out vec3 vFaceNormal;
flat out vec4 vFaceLit;   // the colour lit by ShadeFace (as is when unlit), and its alpha
flat out vec2 vFaceTerms; // n.l and the lit flag
#else
out vec3 vNormal;
out vec3 vLocal;
out vec4 vColor;
out vec4 vParams;
#endif
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vView = uCameraPos - world.xyz;
    // The normal matrix up to scale (the cofactors of the model's 3x3), signed so mirrored
    // objects keep outward normals.
    vec3 m0 = iModel[0].xyz, m1 = iModel[1].xyz, m2 = iModel[2].xyz;
    vec3 c0 = cross(m1, m2);
    vec3 n = normalize(mat3(c0, cross(m2, m0), cross(m0, m1)) * aNormal * sign(dot(m0, c0)));
    // A flat mesh has one plane, so the side a vertex sees is the side the triangle shows.
    if (uTwoSided && dot(n, vView) < 0.0) n = -n;
    // Blend in display colour (as authored), then light in linear colour.
    vec4 c = mix(iColor, iColor2, clamp(iParams.x, 0.0, 1.0));
    vec4 color = vec4(pow(c.rgb, vec3(2.2)), c.a);
#ifdef VERTEX_LIT
    vec3 lit = mix(color.rgb, ShadeFace(color.rgb, n), iParams.z) +
               iParams.z * ShadeViewFrom(n, dot(n, -kLightDir), vView);
    vLit = vec4(ToDisplay(lit), color.a);
#elif defined(FACETED)
    vFaceNormal = n;
    vFaceLit = vec4(mix(color.rgb, ShadeFace(color.rgb, n), iParams.z), color.a);
    vFaceTerms = vec2(dot(n, -kLightDir), iParams.z);
#else
    vNormal = n;
    vLocal = aPos;
    vColor = color;
    vParams = iParams;
#endif
    gl_Position = uViewProj * world;
}
)";

// The view's terms of the light, shared by the mesh programs: a soft specular (Blinn, power 40)
// and a rim (power 3), in linear colour, and the conversion to display colour. Kept cheap for a
// CPU rasteriser: no branches, no pow(), one square root per vector that needs it.
inline constexpr const char* kLightViewTerms = R"(
// `n` the unit normal, `nl` its dot with the direction towards the light, `view` the vector
// from the surface to the eye. With L the length of the view vector, n.v = n.view / L and
// |l + v|^2 = (2 L + 2 l.view) / L, so one square root and one division give the rim's n.v
// and the specular's (n . normalize(l + v))^2.
vec3 ShadeViewFrom(vec3 n, float nl, vec3 view) {
    float len = sqrt(dot(view, view));
    float nView = dot(n, view);
    float t = max(2.0 * (len + dot(-kLightDir, view)), 1e-4 * len); // L |l + v|^2
    float inv = 1.0 / (len * t);
    float nv = nView * t * inv;
    float h = max(nl * len + nView, 0.0); // L n.(l + v), so s^2 = h^2 / (L t)
    float s2 = h * h * inv;
    float s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    float specular = s16 * s16 * s8 * 0.12; // s^40
    float r = 1.0 - max(nv, 0.0);
    float rim = r * r * r * 0.18;
    return kLightColor * specular + kSkyColor * rim;
}

// Linear to display colour, c^(1/2.2) on 0..1 within 0.7/255, from two square roots.
vec3 ToDisplay(vec3 c) {
    vec3 s = sqrt(clamp(c, 0.0, 1.0));
    vec3 q = sqrt(s);
    return 0.0768 * q + 1.03675 * s - 0.11392 * q * s;
}
)";

// The fragment programs' view terms, from the interpolated view vector (after kLightViewTerms).
inline constexpr const char* kLightView = R"(
in vec3 vView;
out vec4 oColor;

vec3 ShadeView(vec3 n, float nl) { return ShadeViewFrom(n, nl, vView); }
)";

// The whole light for the programs that interpolate the normal (smooth meshes, dissolving
// rocks): one directional light with a sky/ground ambient, the specular and the rim; unlit
// instances (params.z 0) keep their colour.
inline constexpr const char* kMeshLighting = R"(
in vec3 vNormal;
in vec3 vLocal;
in vec4 vColor;
in vec4 vParams;

vec3 Shade(vec3 base) {
    // The interpolated unit normals are a few degrees apart at most: one Newton step puts
    // them back on the unit sphere.
    vec3 n = vNormal * (1.5 - 0.5 * dot(vNormal, vNormal));
    vec3 lit = ShadeFace(base, n) + ShadeView(n, dot(n, -kLightDir));
    return mix(base, lit, vParams.z);
}
)";

inline constexpr const char* kMeshFragment = R"(
void main() {
    oColor = vec4(ToDisplay(Shade(vColor.rgb)), vColor.a);
}
)";

// Whole objects with a faceted mesh (compiled after kFaceted): the face's terms come flat
// from the vertex shader.
inline constexpr const char* kFacetedFragment = R"(
flat in vec3 vFaceNormal;
flat in vec4 vFaceLit;
flat in vec2 vFaceTerms;
void main() {
    vec3 lit = vFaceLit.rgb + vFaceTerms.y * ShadeView(vFaceNormal, vFaceTerms.x);
    oColor = vec4(ToDisplay(lit), vFaceLit.a);
}
)";

// Small objects with a faceted mesh (compiled after kVertexLit): across one of their faces the
// view turns by a few degrees at most, so the view's terms are worked out at the corners too
// and the whole light comes interpolated, in display colour. The picture is the one
// kFacetedFragment draws to within a few steps of 255 where a highlight peaks inside a face.
inline constexpr const char* kVertexLit = "#define VERTEX_LIT 1\n#define VERTEX_LIT_INTERPOLATION smooth\n";
// The same light, flat: each triangle takes the colour of its last corner, which is the same
// corner for both triangles of a face (AddQuad), so a face is drawn in one colour.
inline constexpr const char* kFaceLit = "#define VERTEX_LIT 1\n#define VERTEX_LIT_INTERPOLATION flat\n";
inline constexpr const char* kVertexLitFragment = R"(
VERTEX_LIT_INTERPOLATION in vec4 vLit;
out vec4 oColor;
void main() {
    oColor = vLit;
}
)";

// Dissolving rocks: value noise in the mesh's own space cuts pixels away (params.y 0 whole,
// 1 gone) and lights a glowing edge along the cut.
inline constexpr const char* kDissolveFragment = R"(
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
    vec3 i = floor(x), f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                   mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                   mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}

void main() {
    float dissolve = vParams.y;
    float n = noise(vLocal * 5.0) * 0.65 + noise(vLocal * 11.0) * 0.35;
    if (n < dissolve) discard;
    float glow = 1.0 - smoothstep(0.0, 0.08, n - dissolve);
    vec3 lit = mix(Shade(vColor.rgb), vec3(1.0, 0.55, 0.15) * 1.6, glow);
    oColor = vec4(ToDisplay(lit), vColor.a);
}
)";


// Round soft sprites: blob shadows and particles (quads, per-instance colour; params.x is the
// radius where the edge starts to fade).
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 9) in vec4 iParams;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vInner;
void main() {
    vUv = aUv;
    vColor = iColor;
    vInner = iParams.x;
    gl_Position = uViewProj * iModel * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vInner;
out vec4 oColor;
void main() {
    float r = length(vUv - 0.5) * 2.0;
    // No discard: a zero alpha leaves the pixel as it was, and without discard the depth
    // test can run before shading.
    float a = 1.0 - smoothstep(vInner, 1.0, r);
    oColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The background: a full-screen triangle with a vertical gradient, dithered against banding.
// The colours come flat from the vertex shader (not as the fragment shader's uniforms, which a
// CPU rasteriser may fetch lane by lane).
inline constexpr const char* kBackgroundVertex = R"(
uniform vec4 uTop;
uniform vec4 uBottom;
SCREEN_LINEAR out vec2 vUv;
flat out vec3 vTop;
flat out vec3 vBottom;
void main() {
    vTop = uTop.rgb;
    vBottom = uBottom.rgb;
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    // On the far plane: drawn after the opaque pass, it only shades the pixels nothing covers.
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kBackgroundFragment = R"(
SCREEN_LINEAR in vec2 vUv;
flat in vec3 vTop;
flat in vec3 vBottom;
out vec4 oColor;
void main() {
    float t = clamp(vUv.y, 0.0, 1.0);
    vec3 c = mix(vBottom, vTop, t);
    // Interleaved gradient noise: a per-pixel threshold in 0..1 from two fract(), no sin().
    float dither = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    oColor = vec4(c + (dither - 0.5) * (1.0 / 255.0), 1.0);
}
)";

// The overlay: screen-space quads in pixels, textured or plain.
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
SCREEN_LINEAR out vec2 vUv;
flat out vec4 vColor; // one colour a quad
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(
SCREEN_LINEAR in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv) * vColor;
}
)";

// Plain-colour overlay quads (panels, bars, backdrops): what kOverlayFragment draws with a white
// texture, without the texture's fetch.
inline constexpr const char* kOverlayPlainFragment = R"(
flat in vec4 vColor;
out vec4 oColor;
void main() {
    oColor = vColor;
}
)";

} // namespace engine::detail
