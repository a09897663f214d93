#pragma once
// GLSL sources of the renderer's programs (OpenGL 3.3 core).

namespace engine::detail {

// Meshes: Standard, Block, Rock and Unlit in one program; per-instance attributes carry the
// model matrix, the colours and the parameters (colour change, dissolve, lit).
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iColor2;
layout(location = 9) in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec4 vColor;
out vec4 vParams;
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(iModel))) * aNormal;
    vLocal = aPos;
    // Blend in display colour (as authored), then light in linear colour.
    vec4 c = mix(iColor, iColor2, clamp(iParams.x, 0.0, 1.0));
    vColor = vec4(pow(c.rgb, vec3(2.2)), c.a);
    vParams = iParams;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec4 vColor;
in vec4 vParams;
uniform vec3 uLightDir;   // the direction the light travels
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPos;
out vec4 oColor;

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
    float glow = 0.0;
    float dissolve = vParams.y;
    if (dissolve > 0.0) {
        float n = noise(vLocal * 5.0) * 0.65 + noise(vLocal * 11.0) * 0.35;
        if (n < dissolve) discard;
        glow = 1.0 - smoothstep(0.0, 0.08, n - dissolve);
    }
    vec3 base = vColor.rgb;
    vec3 lit = base;
    if (vParams.z > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        vec3 v = normalize(uCameraPos - vWorld);
        float diffuse = max(dot(n, l), 0.0);
        vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
        float specular = pow(max(dot(n, normalize(l + v)), 0.0), 40.0) * 0.12;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
        lit = base * (ambient + uLightColor * diffuse) + uLightColor * specular + uSkyColor * rim;
    }
    lit = mix(lit, vec3(1.0, 0.55, 0.15) * 1.6, glow);
    oColor = vec4(pow(lit, vec3(1.0 / 2.2)), vColor.a);
}
)";

// Round soft sprites: blob shadows and particles (quads, per-instance colour; params.x is the
// radius where the edge starts to fade).
inline constexpr const char* kSpriteVertex = R"(#version 330 core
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

inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vInner;
out vec4 oColor;
void main() {
    float r = length(vUv - 0.5) * 2.0;
    float a = 1.0 - smoothstep(vInner, 1.0, r);
    if (a <= 0.0) discard;
    oColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The background: a full-screen triangle with a vertical gradient, dithered against banding.
inline constexpr const char* kBackgroundVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    // On the far plane: drawn after the opaque pass, it only shades the pixels nothing covers.
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kBackgroundFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 oColor;
void main() {
    float t = clamp(vUv.y, 0.0, 1.0);
    vec3 c = mix(uBottom.rgb, uTop.rgb, t);
    float dither = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    oColor = vec4(c + (dither - 0.5) / 255.0, 1.0);
}
)";

// The overlay: screen-space quads in pixels, textured or plain.
inline constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv) * vColor;
}
)";

} // namespace engine::detail
