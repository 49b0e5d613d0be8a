// Shader sources. Written once for both OpenGL 3.3 core and OpenGL ES 3.0:
// the version line and precision statements are put in front at compile time.
#include "platform/render/gl_renderer_local.h"

namespace afus::gl {

// ---------------------------------------------------------------- lit surfaces
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform mat3 u_normal_matrix;
uniform vec4 u_main_st;
uniform vec4 u_detail_st;
uniform mat4 u_shadow_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_detail_uv;
out vec4 v_shadow;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normal_matrix * a_normal;
    v_uv = a_uv * u_main_st.xy + u_main_st.zw;
    v_detail_uv = a_uv * u_detail_st.xy + u_detail_st.zw;
    v_shadow = u_shadow_matrix * world;
    gl_Position = u_view_proj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_detail_uv;
in vec4 v_shadow;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform sampler2D u_main_tex;
uniform sampler2D u_detail_tex;
uniform float u_detail_on;
uniform float u_lit;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform float u_shadow_on;
uniform sampler2DShadow u_shadow_map;
uniform vec2 u_shadow_texel;
uniform int u_point_count;
uniform vec4 u_point_pos[8];
uniform vec3 u_point_color[8];
uniform vec3 u_camera_pos;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
out vec4 o_color;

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

void main() {
    vec4 albedo = u_color * texture(u_main_tex, v_uv);
    if (u_detail_on > 0.5) albedo.rgb *= texture(u_detail_tex, v_detail_uv).rgb * 2.0;
    vec3 rgb = albedo.rgb;
    if (u_lit > 0.5) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
        float ndl = max(dot(n, u_sun_dir), 0.0);
        if (ndl > 0.0) {
            float visible = u_shadow_on > 0.5 ? sun_visibility(ndl) : 1.0;
            light += u_sun_color * ndl * mix(0.2, 1.0, visible);
        }
        for (int i = 0; i < 8; ++i) {
            if (i >= u_point_count) break;
            vec3 d = u_point_pos[i].xyz - v_world;
            float dist = length(d);
            float fall = clamp(1.0 - dist / u_point_pos[i].w, 0.0, 1.0);
            light += u_point_color[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
        }
        rgb *= light;
    }
    rgb += u_emission;
    float fog = clamp((length(v_world - u_camera_pos) - u_fog_range.x) * u_fog_range.y, 0.0, 1.0);
    o_color = vec4(mix(rgb, u_fog_color, fog), albedo.a);
}
)";

// ---------------------------------------------------------------- shadow depth
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * vec4(a_position, 1.0); }
)";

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

const char* const kBlitFragment = R"(
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = vec4(texture(u_texture, v_uv).rgb, 1.0); }
)";

}  // namespace afus::gl
