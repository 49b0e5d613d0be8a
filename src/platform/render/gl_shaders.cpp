// Shader sources. Written once for both OpenGL 3.3 core and OpenGL ES 3.0:
// the version line and precision statements are put in front at compile time.
#include "platform/render/gl_renderer_local.h"

namespace afus::gl {

// ---------------------------------------------------------------- lit surfaces
// Instanced: each instance brings its model and normal matrices and its
// material's colours. Features are compiled in by #defines (LitVariant in
// gl_renderer_local.h): the software renderer runs both sides of a branch,
// so a feature a material does not use must not be in its program.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec3 i_normal0;
layout(location = 8) in vec3 i_normal1;
layout(location = 9) in vec3 i_normal2;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec4 i_emission;
layout(location = 12) in vec4 i_main_st;
layout(location = 13) in vec4 i_detail_st;
uniform mat4 u_view_proj;
uniform mat4 u_shadow_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_detail_uv;
out vec4 v_shadow;
flat out vec4 v_color;
flat out vec3 v_emission;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
    v_uv = a_uv * i_main_st.xy + i_main_st.zw;
    v_detail_uv = a_uv * i_detail_st.xy + i_detail_st.zw;
    v_shadow = u_shadow_matrix * world;
    v_color = i_color;
    v_emission = i_emission.rgb;
    gl_Position = u_view_proj * world;
}
)";

// The sun term needs u_sun_dir to be unit length and to point towards the sun, since a positive
// dot product means lit. A fully shadowed surface keeps a fifth of the sunlight through mix(0.2,
// 1.0, visible). In sun_visibility the bias is 0.0015 for a surface facing the sun and 0.0035 at
// ndl 0.5; four comparisons half a texel off centre are averaged, and points outside the map count
// as lit. Detail texels are doubled, so 0.5 changes nothing. A point light's w is its range and
// must not be zero: at half of it the falloff is 0.5 * 0.5 = 0.25. Emission is added after
// lighting, so darkness cannot dim it, but fog covers it.
const char* const kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_detail_uv;
in vec4 v_shadow;
flat in vec4 v_color;
flat in vec3 v_emission;
uniform sampler2D u_main_tex;
uniform sampler2D u_detail_tex;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform sampler2DShadow u_shadow_map;
uniform vec2 u_shadow_texel;
uniform int u_point_count;
uniform vec4 u_point_pos[8];
uniform vec3 u_point_color[8];
uniform vec3 u_camera_pos;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
out vec4 o_color;

#ifdef AFUS_SHADOWS
float sun_visibility(float ndl) {
    vec3 p = v_shadow.xyz / v_shadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Steeper surfaces need a larger bias to keep from shadowing themselves.
    float bias = 0.0015 + 0.004 * (1.0 - ndl);
    float z = p.z - bias;
    float s = texture(u_shadow_map, vec3(p.xy + vec2(-0.5, -0.5) * u_shadow_texel, z));
    s += texture(u_shadow_map, vec3(p.xy + vec2(0.5, -0.5) * u_shadow_texel, z));
    s += texture(u_shadow_map, vec3(p.xy + vec2(-0.5, 0.5) * u_shadow_texel, z));
    s += texture(u_shadow_map, vec3(p.xy + vec2(0.5, 0.5) * u_shadow_texel, z));
    return s * 0.25;
}
#endif

void main() {
#ifdef AFUS_MAIN_TEXTURE
    vec4 albedo = v_color * texture(u_main_tex, v_uv);
#else
    vec4 albedo = v_color;
#endif
#ifdef AFUS_DETAIL_TEXTURE
    albedo.rgb *= texture(u_detail_tex, v_detail_uv).rgb * 2.0;
#endif
    vec3 rgb = albedo.rgb;
#ifdef AFUS_LIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
    float ndl = max(dot(n, u_sun_dir), 0.0);
    if (ndl > 0.0) {
#ifdef AFUS_SHADOWS
        float visible = sun_visibility(ndl);
#else
        float visible = 1.0;
#endif
        light += u_sun_color * ndl * mix(0.2, 1.0, visible);
    }
#ifdef AFUS_POINT_LIGHTS
    for (int i = 0; i < 8; ++i) {
        if (i >= u_point_count) break;
        vec3 d = u_point_pos[i].xyz - v_world;
        float dist = length(d);
        float fall = clamp(1.0 - dist / u_point_pos[i].w, 0.0, 1.0);
        light += u_point_color[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
    }
#endif
    rgb *= light;
#endif
    rgb += v_emission;
#ifdef AFUS_FOG
    float fog = clamp((length(v_world - u_camera_pos) - u_fog_range.x) * u_fog_range.y, 0.0, 1.0);
    rgb = mix(rgb, u_fog_color, fog);
#endif
    o_color = vec4(rgb, albedo.a);
}
)";

// ---------------------------------------------------------------- shadow depth
// Instanced: the instance's matrix is already light view-projection x model.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_mvp0;
layout(location = 4) in vec4 i_mvp1;
layout(location = 5) in vec4 i_mvp2;
layout(location = 6) in vec4 i_mvp3;
void main() { gl_Position = mat4(i_mvp0, i_mvp1, i_mvp2, i_mvp3) * vec4(a_position, 1.0); }
)";

// Depth comes from gl_Position alone, so this stage has nothing to work out and the constant white
// is only there for a colour target, if one is bound. It samples no texture and never discards, so
// a triangle fills the depth map over its whole area, even where the material's texture is
// transparent. The paired vertex stage reads its matrix from locations 3 to 6, the same ones
// kLitVertex uses for the model matrix.
const char* const kDepthFragment = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// ---------------------------------------------------------------- sprites (particles, lines, interface)
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
uniform vec2 u_uv_scale;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv * u_uv_scale;
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// A one-channel texture samples as (r, 0, 0, 1), so without the u_alpha_only switch a glyph would
// come out as an opaque red box. With the switch on, the texel becomes white with r as its alpha:
// r 0.25 under a vertex colour of (1, 0, 0, 0.8) gives (1, 0, 0, 0.2). With it off, texel and
// colour are simply multiplied. No light or fog is applied, and rgb is not multiplied by alpha
// here, so the blend factors have to do that.
const char* const kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform float u_alpha_only;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    // Glyph coverage lives in the red channel of a one-channel atlas.
    if (u_alpha_only > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
    o_color = t * v_color;
}
)";

// ---------------------------------------------------------------- whole-image copies
const char* const kBlitVertex = R"(
out vec2 v_uv;
void main() {
    // One triangle covering the target, from the vertex number alone.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Works with either whole-image vertex stage, as both supply v_uv. They need a draw of three
// vertices and no attributes: numbers 0, 1 and 2 give p = (0,0), (2,0) and (0,2), hence corners
// (-1,-1), (3,-1) and (-1,3). Clipping leaves just the target, over which p runs from 0 to 1.
// Alpha is forced to 1, so whatever the source image holds there does not reach the target.
const char* const kBlitFragment = R"(
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = vec4(texture(u_texture, v_uv).rgb, 1.0); }
)";

// The blit triangle with v flipped: pictures arrive with their top row first.
const char* const kPictureVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = vec2(p.x, 1.0 - p.y);
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

}  // namespace afus::gl
