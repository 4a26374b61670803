/*
 * Holds the GLSL text of the renderer's programs as string constants, to be joined before
 * compiling. kCommon has to come before the surface, water, sky and particle texts, which use its
 * uniforms, toDisplay and, except for the sky, fogAmount; kMeshInputs has to come before kSurface
 * or kWater, which rebuild the model matrix from its attributes. The vertex stages do the
 * lighting, colour encoding and fog amount, so the fragment stages do little more than blend. The
 * include matters to the linker: a namespace-level const pointer is private to its file unless the
 * header's extern declaration is seen first.
 */
#include "engine/gfx/shader_sources.h"

namespace engine::gfx::shaders {

// Colours arrive linear; each program writes display (gamma 2.2) values, so blending and fog happen in display
// space, which is cheap and looks right for flat colours.

const char* const kCommon = R"(
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec4 uFog;  // x: 0 off, 1 linear, 2 exponential; y start; z end; w density
uniform vec3 uFogColour;

vec3 toDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

float fogAmount(float d) {
    if (uFog.x < 0.5) return 0.0;
    if (uFog.x < 1.5) return clamp((d - uFog.y) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
    return 1.0 - exp(-uFog.w * d);
}
)";

// One mat4 per instance takes four attribute slots, 4 to 7, because an attribute holds at most
// four floats. The slot numbers are a contract with the vertex arrays that feed these programs.
// The VERTEX guard leaves this text empty in the fragment stage, where both GLSL dialects reject a
// layout location on an input.
const char* const kMeshInputs = R"(
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec4 aModel0;  // the instance's model matrix, by columns
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
#endif
)";

// With a scale of 2 along x, s2.x is 4, so a normal's x is divided by 4 and then doubled by the
// model: half, as the inverse transpose gives. A placed light fades to nothing at its range: at
// half of it, 1 - 0.25 squared is about 0.56. A spot with cosine 0.9 fades in between 0.9 and
// 0.95. Directional lights skip both steps, so their direction must arrive as a unit vector, as
// must uSunDir. uLightCount must not exceed the arrays' size, which must agree with kMaxLights.
// Unlit surfaces ignore uEmission.
const char* const kSurface = R"(
#ifdef VERTEX

uniform vec4 uColour;
uniform vec3 uEmission;
uniform vec4 uTexST;
uniform int uLit;
uniform vec3 uSunDir;  // towards the sun
uniform vec3 uSunColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uLightCount;
uniform vec4 uLightPos[4];     // xyz place (w 1) or direction towards the light (w 0)
uniform vec4 uLightColour[4];  // rgb radiance, a range
uniform vec4 uLightSpot[4];    // xyz spot direction, w cosine of the half angle (-2: not a spot)

out vec4 vColour;
#ifdef TEXTURED
out vec2 vUv;
#endif
out float vFog;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 base = uColour.rgb * aColour.rgb;
    vec3 lit = base;
    if (uLit != 0) {
        // Normals go through the inverse transpose; for scale times rotation that is the model over scale².
        vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
        vec3 n = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-12))));
        vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        light += uSunColour * max(dot(n, uSunDir), 0.0);
        for (int i = 0; i < uLightCount; ++i) {
            vec3 l = uLightPos[i].xyz;
            float fall = 1.0;
            if (uLightPos[i].w > 0.5) {
                l -= world.xyz;
                float d2 = dot(l, l);
                float r = uLightColour[i].a;
                fall = clamp(1.0 - d2 / (r * r), 0.0, 1.0);
                fall *= fall;
                l *= inversesqrt(max(d2, 1e-8));
                if (uLightSpot[i].w > -1.5) fall *= smoothstep(uLightSpot[i].w, uLightSpot[i].w + 0.05, dot(-l, uLightSpot[i].xyz));
            }
            light += uLightColour[i].rgb * fall * max(dot(n, l), 0.0);
        }
        lit = base * light + uEmission;
    }
    vColour = vec4(toDisplay(lit), uColour.a * aColour.a);
#ifdef TEXTURED
    vUv = aUv * uTexST.xy + uTexST.zw;
#endif
    vFog = fogAmount(distance(world.xyz, uCameraPos));
    gl_Position = uViewProj * world;
}
#endif

#ifdef FRAGMENT
in vec4 vColour;
in float vFog;
out vec4 fragColour;
#ifdef TEXTURED
uniform sampler2D uTexture;
in vec2 vUv;
#endif

void main() {
    vec4 c = vColour;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
    fragColour = vec4(mix(c.rgb, uFogColour, vFog), c.a);
}
#endif
)";

// Each direction uniform packs two waves, xy and zw, so qa.xxyy times uDirectionAB gives the first
// wave's push in ab.xy and the second's in ab.zw; the swizzles then gather the four x parts and
// the four z parts for one dot product each. Phases are taken at the undisplaced position p, so
// world may only be moved after that. The crest tint runs from 0 at the deepest possible trough to
// 1 at the highest crest; still water gives 0.5, squared to a quarter of uBubbleColour. Fog is
// still interpolated, only the colour is flat.
const char* const kWater = R"(
#ifdef VERTEX

uniform vec4 uWaterColour;
uniform vec3 uBubbleColour;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uAmplitude;
uniform vec4 uSteepness;
uniform vec4 uFrequency;
uniform vec4 uSpeed;
uniform vec4 uDirectionAB;
uniform vec4 uDirectionCD;
uniform float uTime;

// Lit once per vertex and held flat across each triangle: the faceted sea of the low-poly look, cheaply.
flat out vec4 vColour;
out float vFog;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The same waves as engine/render/gerstner_waves.cpp: phase k·(D·p) + s·t, height Σ a·sin, sideways
    // Σ q·a·D·cos, and the normal from the slopes Σ k·a·D·cos.
    vec2 p = world.xz;
    vec4 dots = vec4(dot(uDirectionAB.xy, p), dot(uDirectionAB.zw, p), dot(uDirectionCD.xy, p), dot(uDirectionCD.zw, p));
    vec4 theta = uFrequency * dots + uSpeed * uTime;
    vec4 c = cos(theta);
    vec4 s = sin(theta);
    vec4 qa = uSteepness * uAmplitude;
    vec4 ab = qa.xxyy * uDirectionAB;
    vec4 cd = qa.zzww * uDirectionCD;
    vec3 o = vec3(dot(c, vec4(ab.x, ab.z, cd.x, cd.z)), dot(s, uAmplitude), dot(c, vec4(ab.y, ab.w, cd.y, cd.w)));
    vec4 kab = (uFrequency * uAmplitude).xxyy * uDirectionAB;
    vec4 kcd = (uFrequency * uAmplitude).zzww * uDirectionCD;
    // The height follows the surface's vertical scale, as the wave samplers do, so a flattened sea is still.
    float heightScale = length(aModel1.xyz);
    vec3 n = normalize(vec3(-dot(c, vec4(kab.x, kab.z, kcd.x, kcd.z)) * heightScale, 2.0,
                            -dot(c, vec4(kab.y, kab.w, kcd.y, kcd.w)) * heightScale));
    world.xyz += vec3(o.x, o.y * heightScale, o.z);

    float range = max(dot(abs(uAmplitude), vec4(1.0)), 1e-4);
    float crest = clamp(o.y / range * 0.5 + 0.5, 0.0, 1.0);
    vec3 base = mix(uWaterColour.rgb, uBubbleColour, crest * crest);
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColour * max(dot(n, uSunDir), 0.0);
    vec3 view = normalize(uCameraPos - world.xyz);
    float glint = pow(max(dot(reflect(-uSunDir, n), view), 0.0), 48.0);
    vColour = vec4(toDisplay(base * light + uSunColour * glint * 0.6), uWaterColour.a);
    vFog = fogAmount(distance(world.xyz, uCameraPos));
    gl_Position = uViewProj * world;
}
#endif

#ifdef FRAGMENT
flat in vec4 vColour;
in float vFog;
out vec4 fragColour;

void main() {
    fragColour = vec4(mix(vColour.rgb, uFogColour, vFog), vColour.a);
}
#endif
)";

// Needs no vertex attributes: the draw must issue 6 × uGrid.x × uGrid.y vertices, and gl_VertexID
// gives the place. With 16 cells across, vertex 100 is in cell 16, so column 0 of row 1, and is
// its corner 4, offset (0, 1). Depth comes out as exactly 1, so over a depth buffer cleared to 1
// the test must let equal values pass. The ground colour is reached at d.y = -1/6, a little below
// the horizon. The glow adds a wide lobe, s to the 8th, and a tight one, s to the 32nd.
const char* const kSky = R"(
#ifdef VERTEX
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform float uSunGlow;
uniform vec2 uGrid;  // cells across and up
out vec3 vColour;

void main() {
    // A grid over the screen at the far plane, coloured per vertex: the gradient and the glow are smooth, so
    // the fragments only blend, and only where nothing else was drawn.
    vec2 cell = vec2(mod(float(gl_VertexID / 6), uGrid.x), floor(float(gl_VertexID / 6) / uGrid.x));
    int corner = gl_VertexID - (gl_VertexID / 6) * 6;
    vec2 offset = corner == 0 ? vec2(0.0, 0.0) : corner == 1 || corner == 4 ? vec2(0.0, 1.0)
                : corner == 2 || corner == 3 ? vec2(1.0, 0.0) : vec2(1.0, 1.0);
    vec2 p = (cell + offset) / uGrid * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - uCameraPos);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, sqrt(d.y)) : mix(uHorizon, uGround, min(-d.y * 6.0, 1.0));
    float s = max(dot(d, uSunDir), 0.0);
    float s2 = s * s;
    float s8 = s2 * s2;
    s8 *= s8;
    c += uSunColour * uSunGlow * (0.3 * s8 + 0.5 * s8 * s8 * s8 * s8);
    vColour = toDisplay(c);
    gl_Position = vec4(p, 1.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec3 vColour;
out vec4 fragColour;

void main() {
    // A least-significant-bit of noise breaks the gradient's bands.
    float dither = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) - 0.5;
    fragColour = vec4(vColour + dither / 255.0, 1.0);
}
#endif
)";

// The low two bits of gl_VertexID give the corners (-1,-1), (1,-1), (-1,1) and (1,1), the order of
// a four-vertex triangle strip. Corners are ±1, hence the half of aCentre.w. The result is a round
// spot: opaque up to 0.55 of the radius, faded out at 1, and discarded beyond that in the square's
// corners. Slots 4 and 5 and the name aColour are also used by kMeshInputs, so the two texts
// cannot be joined.
const char* const kParticle = R"(
#ifdef VERTEX
layout(location = 4) in vec4 aCentre;  // xyz, w size
layout(location = 5) in vec4 aColour;  // linear
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColour;
out float vFog;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec3 world = aCentre.xyz + (uRight * corner.x + uUp * corner.y) * (0.5 * aCentre.w);
    vCorner = corner;
    vColour = vec4(toDisplay(aColour.rgb), aColour.a);
    vFog = fogAmount(distance(world, uCameraPos));
    gl_Position = uViewProj * vec4(world, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 vCorner;
in vec4 vColour;
in float vFog;
out vec4 fragColour;
void main() {
    float edge = 1.0 - smoothstep(0.55, 1.0, length(vCorner));
    if (edge <= 0.0) discard;
    fragColour = vec4(mix(vColour.rgb, uFogColour, vFog), vColour.a * edge);
}
#endif
)";

// Pixels become clip coordinates with y turned over: on an 800 × 600 screen, (200, 150) lands at
// (-0.5, 0.5). Colours pass through unencoded, so the caller gives display values here, not linear
// ones. uScreen must be set before drawing, since a zero size would divide by zero.
const char* const kOverlay = R"(
uniform vec2 uScreen;  // pixels
#ifdef VERTEX
layout(location = 0) in vec2 aPosition;  // pixels from the top left
layout(location = 1) in vec4 aColour;
out vec4 vColour;
void main() {
    vColour = aColour;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
#endif
)";

}  // namespace engine::gfx::shaders
