// The one file that speaks OpenGL. Functions are fetched through the window's loader rather than
// linked, so the same code runs on a desktop GL 3.3 core context and on GL ES 3.0.
#include "engine/render/GlDevice.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// The list of GL entry points, expanded twice: once for the members of Gl and once in
// GlDevice::Create to load them. Adding a row is enough to make a function available, but it also
// makes it required, since Create fails when the loader returns null for any row.
#define CR_GL_FUNCTIONS(X)                                                                          \
    X(PFNGLGETSTRINGPROC, GetString)                                                                \
    X(PFNGLGETERRORPROC, GetError)                                                                  \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                  \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                              \
    X(PFNGLCLEARPROC, Clear)                                                                        \
    X(PFNGLENABLEPROC, Enable)                                                                      \
    X(PFNGLDISABLEPROC, Disable)                                                                    \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                                \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                \
    X(PFNGLCULLFACEPROC, CullFace)                                                                  \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                                \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                                        \
    X(PFNGLSCISSORPROC, Scissor)                                                                    \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                              \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                            \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                          \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                          \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                        \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                            \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                  \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                          \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                        \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                          \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                            \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                          \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                              \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                        \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                              \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                                \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                  \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                    \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                    \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                              \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                              \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                              \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                              \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                        \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                    \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                            \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                            \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                        \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                              \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                                            \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                            \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                            \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                              \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                        \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                      \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)

// Pointers start null, which lets ~Impl tell whether loading got as far as the functions it needs.
struct Gl {
#define CR_GL_MEMBER(type, name) type name = nullptr;
    CR_GL_FUNCTIONS(CR_GL_MEMBER)
#undef CR_GL_MEMBER
};

// A batch may be listed with no instances, so an empty vector of batches is not the only case with
// nothing to draw.
bool HasInstances(const std::vector<DrawBatch>& batches) {
    return std::any_of(batches.begin(), batches.end(), [](const DrawBatch& b) { return !b.instances.empty(); });
}

// GLSL wants #version ahead of everything else, so the shader bodies below leave it out and
// Compile puts one of these in front. ES has no default float precision in fragment shaders, hence
// the extra lines in the second.
const char* kPreludeCore = "#version 330 core\n";
const char* kPreludeEs = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Locations 0 and 1 come from the mesh, 2 to 8 from the instance; they must agree with the numbers
// in Buffers and Batches. The normal is multiplied per axis before the model matrix turns it, so
// an instance can make up for uneven scale: for a rotation times scale s, a factor of 1/s² gives
// the correct direction. The fourth component of iNormalScale is not part of the normal but the
// share of pixels to thin away.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iNormalScale;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out float vThin;
void main() {
    vColor = iColor;
    vEmission = iEmission;
    vThin = iNormalScale.w;
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(m) * (aNormal * iNormalScale.xyz);
    gl_Position = uViewProj * w;
}
)";

// The same for the plain and the thinned batches; THIN (defined for the latter) keeps only a
// screen of dots of the surface, a share (1 - thinning) of each 4 x 4 block of pixels in an
// ordered pattern, so what is behind shows through without sorting or blending.
const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in float vThin;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 oColor;
void main() {
#ifdef THIN
    const float bayer[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
    ivec2 cell = ivec2(gl_FragCoord.xy) & 3;
    if ((bayer[cell.x + cell.y * 4] + 0.5) / 16.0 < vThin) discard;
#endif
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    float ndl = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(uToLight + v);
    float spec = pow(max(dot(n, h), 0.0), 48.0) * 0.18 * step(0.0001, ndl);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
    vec3 lit = vColor.rgb * (ambient + uLightColor * ndl) + uLightColor * spec + uAmbientSky * rim;
    vec3 c = mix(lit, vColor.rgb, vEmission.w) + vEmission.rgb;
    float f = uFog.z * clamp((length(vWorld - uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    oColor = vec4(mix(c, uFogColor, f), vColor.a);
}
)";

// The focus where something stands in front of it: its own colours, lightened, half see-through.
const char* kSilhouetteFs = R"(
flat in vec4 vColor;
out vec4 oColor;
void main() {
    oColor = vec4(mix(vColor.rgb, vec3(1.0), 0.3), 0.6);
}
)";

// Builds one triangle from the vertex number alone: 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3),
// which covers the whole screen without a vertex buffer. Its depth comes out as 1, the value the
// depth buffer is cleared to, so it passes only under a test that accepts equality.
const char* kSkyVs = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    // On the far plane: drawn after the opaque meshes, it fills only what they left uncovered.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Takes the pixel back to a point on the far plane and subtracts the camera position to get the
// viewing direction. The exponents below 1 make the colour change fastest near the horizon: at a
// height of 0.1 the upper blend has already reached about 0.28.
const char* kSkyFs = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 oColor;
void main() {
    vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(w.xyz / w.w - uCameraPos);
    float y = dir.y;
    vec3 c = y > 0.0 ? mix(uHorizon, uTop, pow(y, 0.55)) : mix(uHorizon, uBottom, pow(-y, 0.35));
    oColor = vec4(c, 1.0);
}
)";

// Vertex numbers 0 to 3 give the corners (-1,-1), (1,-1), (-1,1) and (1,1), in the order a
// triangle strip needs. The quad lies flat in the world's x and z, with the radius as half its
// side, so it does not tilt to follow sloping ground.
const char* kShadowVs = R"(
layout(location = 0) in vec4 iCentreRadius;
layout(location = 1) in float iOpacity;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vOpacity;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vLocal = corner;
    vOpacity = iOpacity;
    vec3 p = iCentreRadius.xyz + vec3(corner.x, 0.0, corner.y) * iCentreRadius.w;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Full opacity holds out to a quarter of the radius and then falls smoothly to zero at the rim.
// The quad's corners lie at a distance of about 1.41, beyond the rim, so they come out fully
// transparent and the square shape does not show.
const char* kShadowFs = R"(
in vec2 vLocal;
in float vOpacity;
out vec4 oColor;
void main() {
    float d = length(vLocal);
    float a = vOpacity * (1.0 - smoothstep(0.25, 1.0, d));
    oColor = vec4(0.04, 0.05, 0.10, a);
}
)";

// One vertex layout serves shapes and text alike, so both can share a buffer and a draw list. What
// aUv and aParams mean depends on the mode in aParams.w, which the fragment shader reads.
const char* kUiVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aColor2;
layout(location = 4) in vec4 aParams;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
out vec4 vColor2;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vColor2 = aColor2;
    vParams = aParams;
    gl_Position = uTransform * vec4(aPos, 1.0);
}
)";

// The mode arrives as an interpolated float, so it is compared with halfway values. Mode 0 is a
// rounded rectangle: vUv is the offset from its centre, vParams.xy half its size and z the corner
// radius. With half size (10, 5) and radius 2, the point (10, 0) gives q = (2, -3) and a distance
// of 0, the edge, where coverage is one half. Mode 1 reads a distance field whose edge is at 0.5,
// with an outline vParams.x wide outside it. Other values use the red channel as plain coverage.
const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vColor2;
in vec4 vParams;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    float mode = vParams.w;
    if (mode < 0.5) {
        vec2 halfSize = vParams.xy;
        float r = vParams.z;
        vec2 q = abs(vUv) - halfSize + r;
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float aa = max(fwidth(dist), 0.0001);
        oColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - dist / aa, 0.0, 1.0));
    } else if (mode < 1.5) {
        float d = texture(uTexture, vUv).r;
        float w = max(fwidth(d) * 0.7, 0.0001);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        float edge = 0.5 - vParams.x;
        float outline = vParams.x > 0.0 ? smoothstep(edge - w, edge + w, d) : 0.0;
        float a = max(fill * vColor.a, outline * vColor2.a);
        vec3 c = mix(vColor2.rgb, vColor.rgb, fill);
        oColor = vec4(c, a);
    } else {
        oColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
    }
}
)";

const char* kLineVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kLineFs = R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// count is the number of indices, as DrawElementsInstanced wants it, not of vertices or triangles.
struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

// An id of 0 means that no GL texture exists yet; version is that of the pixels last uploaded,
// which TextureId compares with the texture's own.
struct TextureEntry {
    GLuint id = 0;
    std::uint64_t version = 0;
};

// With a buffer bound, glVertexAttribPointer takes a byte offset into it, but its parameter is
// still typed as a pointer.
void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

} // namespace

// Owns the GL objects and the caches that tie engine meshes and textures to them. Both caches go
// by address, and a mesh has no version to compare, so its data must be final before it is first
// drawn. The drawing methods count on Submit to set blending, depth and culling, and return the
// number of draw calls they made.
struct GlDevice::Impl {
    Gl gl;
    bool gles = false;
    GLuint meshProgram = 0, thinProgram = 0, silhouetteProgram = 0, skyProgram = 0, shadowProgram = 0, uiProgram = 0, lineProgram = 0;
    GLuint emptyVao = 0;
    GLuint instanceBuffer = 0;
    GLuint shadowVao = 0, shadowBuffer = 0;
    GLuint uiVao = 0, uiBuffer = 0;
    GLuint lineVao = 0, lineBuffer = 0;
    GLuint whiteTexture = 0;
    std::unordered_map<const Mesh*, MeshBuffers> meshes;
    std::unordered_map<const Texture*, TextureEntry> textures;
    // Kept between calls so that gathering instances reuses the memory already allocated.
    std::vector<InstanceData> instanceScratch;
    // The size of the last frame submitted, for ReadPixels; zero means there is no frame worth
    // reading.
    int lastWidth = 0, lastHeight = 0;

    // Returns 0 and fills error on failure. GL joins the two strings into one source, and the null
    // length array tells it that both end at their terminators.
    GLuint Compile(GLenum kind, const char* body, std::string& error) {
        const GLuint s = gl.CreateShader(kind);
        const char* parts[2] = {gles ? kPreludeEs : kPreludeCore, body};
        gl.ShaderSource(s, 2, parts, nullptr);
        gl.CompileShader(s);
        GLint ok = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("a shader did not compile: ") + log;
            gl.DeleteShader(s);
            return 0;
        }
        return s;
    }

    // Compiles both stages and links them, returning 0 with error set if any step fails. Each
    // failure path deletes what was made before it, so nothing is left for the caller to release.
    GLuint Program(const char* vs, const char* fs, std::string& error) {
        const GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
        if (!v) return 0;
        const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
        if (!f) {
            gl.DeleteShader(v);
            return 0;
        }
        const GLuint p = gl.CreateProgram();
        gl.AttachShader(p, v);
        gl.AttachShader(p, f);
        gl.LinkProgram(p);
        // GL only marks an attached shader for deletion and frees it along with the program, so
        // the handles can be given up here whether or not the link succeeded.
        gl.DeleteShader(v);
        gl.DeleteShader(f);
        GLint ok = 0;
        gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
            error = std::string("a shader program did not link: ") + log;
            gl.DeleteProgram(p);
            return 0;
        }
        return p;
    }

    // Gives -1 for a uniform that the program does not use, and the glUniform calls silently
    // ignore that location. A misspelt name therefore raises no error; the shader just sees zero.
    GLint U(GLuint program, const char* name) { return gl.GetUniformLocation(program, name); }
    void Color3(GLuint p, const char* name, const Color& c) { gl.Uniform3f(U(p, name), c.r, c.g, c.b); }
    void Vec3(GLuint p, const char* name, const Vector3& v) { gl.Uniform3f(U(p, name), v.x, v.y, v.z); }
    // GL_FALSE means the matrix is passed as it lies in memory, column by column, with the
    // translation in elements 12 to 14.
    void Mat(GLuint p, const char* name, const Matrix4x4& m) { gl.UniformMatrix4fv(U(p, name), 1, GL_FALSE, m.m); }

    // Each program is built only if the one before it succeeded, so error keeps the first failure
    // and a nonzero lineProgram proves that all of them linked. After a failure, ~Impl deletes the
    // programs already made.
    bool Build(std::string& error) {
        meshProgram = Program(kMeshVs, kMeshFs, error);
        // The define goes in front of the body, which puts it after the #version line that Compile
        // adds. The attributes and lighting stay the same as in the plain mesh program, so both
        // take the same batches and uniforms.
        const std::string thinFs = std::string("#define THIN 1\n") + kMeshFs;
        if (meshProgram) thinProgram = Program(kMeshVs, thinFs.c_str(), error);
        if (thinProgram) silhouetteProgram = Program(kMeshVs, kSilhouetteFs, error);
        if (silhouetteProgram) skyProgram = Program(kSkyVs, kSkyFs, error);
        if (skyProgram) shadowProgram = Program(kShadowVs, kShadowFs, error);
        if (shadowProgram) uiProgram = Program(kUiVs, kUiFs, error);
        if (uiProgram) lineProgram = Program(kLineVs, kLineFs, error);
        if (!lineProgram) return false;

        // The core profile refuses to draw without a vertex array bound, even when the shader
        // reads no attributes, as the sky's does not.
        gl.GenVertexArrays(1, &emptyVao);
        gl.GenBuffers(1, &instanceBuffer);

        gl.GenVertexArrays(1, &shadowVao);
        gl.GenBuffers(1, &shadowBuffer);
        // The vertex array remembers, for each attribute, the buffer bound at the time of
        // glVertexAttribPointer, so the buffer has to be bound first. Later uploads refill that
        // same buffer, and the setup stays valid without being repeated.
        gl.BindVertexArray(shadowVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, shadowBuffer);
        gl.EnableVertexAttribArray(0);
        // Reads the first four floats of ShadowInstance as centre and radius, so those must stay
        // at the front of the struct in that order.
        gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), Offset(0));
        // A divisor of 1 moves on once per instance, so the four corners of a disc share one
        // centre, radius and opacity.
        gl.VertexAttribDivisor(0, 1);
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), Offset(offsetof(ShadowInstance, opacity)));
        gl.VertexAttribDivisor(1, 1);

        gl.GenVertexArrays(1, &uiVao);
        gl.GenBuffers(1, &uiBuffer);
        gl.BindVertexArray(uiVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        const GLsizei stride = sizeof(UiVertex);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, x)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, u)));
        gl.EnableVertexAttribArray(2);
        // Colours are stored as four bytes and normalised on the way in: 255 reaches the shader as
        // 1.0.
        gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(UiVertex, color)));
        gl.EnableVertexAttribArray(3);
        gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(UiVertex, color2)));
        gl.EnableVertexAttribArray(4);
        gl.VertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, params)));

        gl.GenVertexArrays(1, &lineVao);
        gl.GenBuffers(1, &lineBuffer);
        gl.BindVertexArray(lineVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, lineBuffer);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(0));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LineVertex), Offset(offsetof(LineVertex, color)));
        gl.BindVertexArray(0);

        // Stands in wherever no usable texture is given: a red value of 1 leaves the vertex
        // colour's alpha unchanged in the plain coverage mode.
        const std::uint8_t white = 255;
        gl.GenTextures(1, &whiteTexture);
        gl.BindTexture(GL_TEXTURE_2D, whiteTexture);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
        // GL's default minifying filter expects mipmaps, and without them the texture would count
        // as incomplete; a filter that needs none has to be set.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return true;
    }

    // Uploads a mesh at its first draw and hands back the cached buffers from then on. It may
    // change the vertex array and array buffer bindings, so callers must bind what they need after
    // it.
    MeshBuffers& Buffers(const Mesh& mesh) {
        auto it = meshes.find(&mesh);
        if (it != meshes.end()) return it->second;
        MeshBuffers b;
        gl.GenVertexArrays(1, &b.vao);
        gl.GenBuffers(1, &b.vbo);
        gl.GenBuffers(1, &b.ibo);
        gl.BindVertexArray(b.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                      mesh.vertices().data(), GL_STATIC_DRAW);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
        // The index buffer binding belongs to the vertex array, so it is made while the array is
        // bound, and the array is unbound before anything else can replace it.
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                      mesh.indices().data(), GL_STATIC_DRAW);
        // The instance attributes are only switched on here. Their pointers differ from batch to
        // batch and are set in Batches before each draw.
        for (GLuint loc = 2; loc <= 8; ++loc) {
            gl.EnableVertexAttribArray(loc);
            gl.VertexAttribDivisor(loc, 1);
        }
        gl.BindVertexArray(0);
        b.count = static_cast<GLsizei>(mesh.indices().size());
        // References into an unordered_map survive rehashing, so the result stays good while other
        // meshes are added.
        return meshes.emplace(&mesh, b).first->second;
    }

    // Gives the GL texture for t, creating it at first use and uploading again when the version
    // has changed. A null or empty texture yields the white one, so callers can bind the result
    // without checking. It may leave its own texture bound.
    GLuint TextureId(const Texture* t) {
        if (!t || t->width <= 0 || t->height <= 0) return whiteTexture;
        TextureEntry& e = textures[t];
        if (e.id && e.version == t->version) return e.id;
        if (!e.id) gl.GenTextures(1, &e.id);
        gl.BindTexture(GL_TEXTURE_2D, e.id);
        // By default GL expects rows to start on multiples of four bytes. A one-channel image 5
        // pixels wide has rows of 5 bytes, which would be read as 8 and come out skewed.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool rgba = t->channels == 4;
        // Four channels go up as RGBA; any other count is read as a single red channel, one byte
        // per pixel.
        gl.TexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, t->width, t->height, 0, rgba ? GL_RGBA : GL_RED,
                      GL_UNSIGNED_BYTE, t->pixels.data());
        const GLint filter = t->linear ? GL_LINEAR : GL_NEAREST;
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Recorded after the upload, so that the next call with unchanged pixels returns early.
        e.version = t->version;
        return e.id;
    }

    // Expects depth writes and culling to be off, which Submit arranges. The empty vertex array is
    // enough because the shader makes its three corners from the vertex number.
    int Sky(const FrameParams& p) {
        gl.UseProgram(skyProgram);
        Mat(skyProgram, "uInvViewProj", p.viewProjection.Inverse());
        Vec3(skyProgram, "uCameraPos", p.cameraPosition);
        Color3(skyProgram, "uTop", p.skyTop);
        Color3(skyProgram, "uHorizon", p.skyHorizon);
        Color3(skyProgram, "uBottom", p.skyBottom);
        gl.BindVertexArray(emptyVao);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        return 1;
    }

    // Leaves the program in use, so it has to come right before the Batches call that draws with
    // it. Uniforms belong to a program, which is why each one gets its own set.
    void MeshUniforms(const FrameParams& p, GLuint program) {
        gl.UseProgram(program);
        Mat(program, "uViewProj", p.viewProjection);
        // The silhouette's fragment shader uses no light, camera or fog, so the matrix is all it
        // needs.
        if (program == silhouetteProgram) return;
        Vec3(program, "uToLight", p.toLight);
        Color3(program, "uLightColor", p.lightColor);
        Color3(program, "uAmbientSky", p.ambientSky);
        Color3(program, "uAmbientGround", p.ambientGround);
        Vec3(program, "uCameraPos", p.cameraPosition);
        Color3(program, "uFogColor", p.fogColor);
        // The third component switches fog: 0 makes the blend factor zero at every distance,
        // whatever the start and end are.
        gl.Uniform3f(U(program, "uFog"), p.fogStart, p.fogEnd, p.fog ? 1.0f : 0.0f);
    }

    // Every batch's instances go up in one buffer; each draw points the instance attributes at
    // its own stretch of it.
    int Batches(const std::vector<DrawBatch>& batches) {
        instanceScratch.clear();
        for (const DrawBatch& b : batches) instanceScratch.insert(instanceScratch.end(), b.instances.begin(), b.instances.end());
        // Returning here avoids an upload and leaves the buffer as it was.
        if (instanceScratch.empty()) return 0;
        gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Replacing the whole store lets the driver hand out fresh memory instead of waiting for
        // earlier draws that still read the old contents.
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceScratch.size() * sizeof(InstanceData)),
                      instanceScratch.data(), GL_STREAM_DRAW);
        int calls = 0;
        std::size_t first = 0;
        for (const DrawBatch& b : batches) {
            if (b.instances.empty()) continue;
            MeshBuffers& mb = Buffers(*b.mesh);
            gl.BindVertexArray(mb.vao);
            // Buffers may just have bound this mesh's own vertex buffer, and glVertexAttribPointer
            // takes whichever one is bound, so the instance buffer is bound again.
            gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            // first counts the instances of the batches already drawn: after batches of 3 and 5,
            // the third starts 8 instances into the buffer.
            const std::size_t base = first * sizeof(InstanceData);
            // An attribute holds at most four floats, so the matrix goes in as four columns of 16
            // bytes; column 2 starts 32 bytes in. This relies on the matrix being the first field
            // of InstanceData.
            for (GLuint c = 0; c < 4; ++c)
                gl.VertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), Offset(base + c * 16));
            gl.VertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                   Offset(base + offsetof(InstanceData, normalScale)));
            gl.VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), Offset(base + offsetof(InstanceData, color)));
            gl.VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                   Offset(base + offsetof(InstanceData, emission)));
            // The null pointer is an offset of zero into the index buffer that the mesh's vertex
            // array remembers.
            gl.DrawElementsInstanced(GL_TRIANGLES, mb.count, GL_UNSIGNED_INT, nullptr,
                                     static_cast<GLsizei>(b.instances.size()));
            first += b.instances.size();
            ++calls;
        }
        return calls;
    }

    int Shadows(const FrameParams& p, const std::vector<ShadowInstance>& shadows) {
        if (shadows.empty()) return 0;
        gl.UseProgram(shadowProgram);
        Mat(shadowProgram, "uViewProj", p.viewProjection);
        gl.BindVertexArray(shadowVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, shadowBuffer);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.size() * sizeof(ShadowInstance)), shadows.data(),
                      GL_STREAM_DRAW);
        // Discs lie nearly in the plane of the ground. The negative offset pulls their depth
        // toward the viewer so that they win the test instead of flickering, and it is switched
        // off again so that later draws are not shifted too.
        gl.Enable(GL_POLYGON_OFFSET_FILL);
        gl.PolygonOffset(-1.0f, -2.0f);
        gl.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
        gl.Disable(GL_POLYGON_OFFSET_FILL);
        return 1;
    }

    // Draws the list's commands in order from one vertex upload, each with its own texture and
    // clip. It sets neither blending nor the depth test, so the same method serves the panels in
    // the scene and those on the screen.
    int Ui(const UiDrawList& list, int height) {
        if (list.vertices.empty()) return 0;
        gl.UseProgram(uiProgram);
        Mat(uiProgram, "uTransform", list.transform);
        // A sampler uniform holds the number of a texture unit, not a texture; 0 matches the unit
        // made active on the next line.
        gl.Uniform1i(U(uiProgram, "uTexture"), 0);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindVertexArray(uiVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                      list.vertices.data(), GL_STREAM_DRAW);
        int calls = 0;
        for (const UiDrawCommand& c : list.commands) {
            if (!c.count) continue;
            gl.BindTexture(GL_TEXTURE_2D, TextureId(c.texture));
            if (c.clip) {
                gl.Enable(GL_SCISSOR_TEST);
                // The rectangle is in window pixels from the bottom left. GL rejects a negative
                // width or height and would keep the previous rectangle, so those become 0, which
                // clips everything away.
                gl.Scissor(c.clipRect[0], c.clipRect[1], std::max(c.clipRect[2], 0), std::max(c.clipRect[3], 0));
            } else {
                gl.Disable(GL_SCISSOR_TEST);
            }
            gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(c.first), static_cast<GLsizei>(c.count));
            ++calls;
        }
        // glClear obeys the scissor, so leaving it on would confine the next frame's clear to the
        // last clip rectangle.
        gl.Disable(GL_SCISSOR_TEST);
        (void)height;
        return calls;
    }

    // Each two vertices in a row make one separate segment, so the list is expected to hold pairs.
    int Lines(const FrameParams& p, const std::vector<LineVertex>& lines) {
        if (lines.empty()) return 0;
        gl.UseProgram(lineProgram);
        Mat(lineProgram, "uViewProj", p.viewProjection);
        gl.BindVertexArray(lineVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, lineBuffer);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(LineVertex)), lines.data(),
                      GL_STREAM_DRAW);
        gl.DrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size()));
        return 1;
    }

    ~Impl() {
        // A null pointer here means that loading stopped before this function, and nothing was
        // created. If it stopped at a later one, the handles are still 0 and the maps empty, so
        // the checks below avoid calling a pointer that was not loaded. The GL context has to be
        // current when this runs.
        if (!gl.DeleteProgram) return;
        for (GLuint p : {meshProgram, thinProgram, silhouetteProgram, skyProgram, shadowProgram, uiProgram, lineProgram})
            if (p) gl.DeleteProgram(p);
        for (auto& [mesh, b] : meshes) {
            gl.DeleteVertexArrays(1, &b.vao);
            gl.DeleteBuffers(1, &b.vbo);
            gl.DeleteBuffers(1, &b.ibo);
        }
        for (auto& [t, e] : textures) gl.DeleteTextures(1, &e.id);
        if (whiteTexture) gl.DeleteTextures(1, &whiteTexture);
        for (GLuint vao : {emptyVao, shadowVao, uiVao, lineVao})
            if (vao) gl.DeleteVertexArrays(1, &vao);
        for (GLuint b : {instanceBuffer, shadowBuffer, uiBuffer, lineBuffer})
            if (b) gl.DeleteBuffers(1, &b);
    }
};

GlDevice::GlDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the type is complete
// only in this file.
GlDevice::~GlDevice() = default;

// Needs a current GL context, since it compiles shaders and draws at once. It returns null with
// error set if a function is missing or a shader fails; impl then goes out of scope and its
// destructor releases whatever had been made.
std::unique_ptr<GlDevice> GlDevice::Create(ProcLoader load, bool gles, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->gles = gles;
// #name turns the row's name into text, so GetString is looked up as "glGetString". The return
// leaves Create itself, at the first function that is missing.
#define CR_GL_LOAD(type, name)                                                  \
    impl->gl.name = reinterpret_cast<type>(load("gl" #name));                   \
    if (!impl->gl.name) {                                                       \
        error = "the GL driver lacks gl" #name;                                 \
        return nullptr;                                                         \
    }
    CR_GL_FUNCTIONS(CR_GL_LOAD)
#undef CR_GL_LOAD
    if (!impl->Build(error)) return nullptr;
    auto device = std::unique_ptr<GlDevice>(new GlDevice(std::move(impl)));
    device->Warm(Draws::FirstFrame);
    return device;
}

// Later calls return at once, so it can be called after every frame.
void GlDevice::WarmTheRest() {
    if (restWarmed_) return;
    restWarmed_ = true;
    Warm(Draws::TheRest);
}

// Drivers build a program for real at its first draw in each state (Mesa's software one takes
// 2-7 ms a program): one of each kind of draw the frames make goes to the back buffer, instead of
// into the first frame or the first moment a shadow, a label or the hero behind a wall appears.
// What a first frame draws is done at start-up; the rest (8 ms of 24 on Mesa's) right after that
// frame. The next frame clears it unseen.
void GlDevice::Warm(Draws draws) {
    // Builds a small made-up frame and sends it through Submit, so the draws run in the same
    // states that real frames use. A new kind of draw or state in Submit needs a matching item
    // here to be warmed.
    Impl& d = *impl_;
    RenderFrame frame;
    FrameParams& p = frame.params;
    p.width = p.height = 64;
    p.hasCamera = true;
    p.sky = true;
    p.fog = true;
    p.fogEnd = 100.0f;
    p.view = Matrix4x4::identity;
    p.projection = Matrix4x4::Perspective(60.0f, 1.0f, 0.3f, 100.0f);
    // The view is the identity, so the projection alone is already the combined matrix, with the
    // camera at the origin looking along +z.
    p.viewProjection = p.projection;
    const auto cube = Mesh::Builtin("Cube");
    InstanceData instance{};
    // Elements 0, 5, 10 and 15 are the diagonal, which makes an identity matrix; element 14 is the
    // z translation. The cube then sits 5 in front of the camera, between the planes at 0.3 and
    // 100, so it really is drawn.
    instance.model[0] = instance.model[5] = instance.model[10] = instance.model[15] = 1.0f;
    instance.model[14] = 5.0f;
    for (float& v : instance.normalScale) v = 1.0f;
    // The fourth value is the thinning share, not a scale, so it goes back to 0 for the plain
    // draws.
    instance.normalScale[3] = 0.0f;
    for (float& v : instance.color) v = 1.0f;
    if (draws == Draws::TheRest) {
        p.sky = false;
        // Each push copies instance into its batch, so changing it afterwards affects only the
        // batches added later. Submit needs both these instances and the silhouette flag below to
        // run the silhouette pass.
        frame.focus.push_back({cube.get(), {instance}});
        p.silhouette = true;
        instance.normalScale[3] = 0.5f;
        frame.thinned.push_back({cube.get(), {instance}});
        frame.Line({0, 0, 5}, {1, 1, 5}, Color(1, 1, 1, 1));
        Submit(frame);
        d.gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Zero makes ReadPixels refuse until a real frame is submitted, so a snapshot cannot pick
        // up the warming frame.
        d.lastWidth = d.lastHeight = 0;
        return;
    }
    frame.opaque.push_back({cube.get(), {instance}});
    instance.color[3] = 0.5f;
    instance.model[14] = 4.0f;
    frame.transparent.push_back({cube.get(), {instance}});
    frame.shadows.push_back({0.0f, -0.5f, 5.0f, 1.0f, 0.5f});
    Texture smooth;
    smooth.width = smooth.height = 2;
    smooth.pixels.assign(4, 255);
    // The values serve both modes: 4 and 4 are the half size of a shape, while the distance-field
    // mode takes the first as an outline width. The mode goes in the last parameter, as the shader
    // expects.
    const auto corner = [](float x, float y, float mode) {
        UiVertex v{};
        v.x = x, v.y = y;
        v.color[0] = v.color[1] = v.color[2] = v.color[3] = 255;
        v.params[0] = v.params[1] = 4.0f;
        v.params[3] = mode;
        return v;
    };
    const int noClip[4] = {0, 0, 0, 0};
    // Shapes and distance-field text, in the scene and on the screen. (The built-in font's blocky
    // text is a fallback for a machine without the font: not worth its 30 ms here.)
    for (UiDrawList* list : {&frame.worldUi, &frame.screenUi})
        for (int mode = 0; mode < 2; ++mode) {
            // The null texture resolves to the white one in TextureId, so shapes need none of
            // their own.
            list->Begin(mode == 0 ? nullptr : &smooth, false, noClip);
            const float m = static_cast<float>(mode);
            list->Triangle(corner(0, 0, m), corner(8, 0, m), corner(0, 8, m));
        }
    frame.worldUi.transform = p.viewProjection;
    frame.screenUi.transform = Matrix4x4::Ortho(0.0f, 64.0f, 0.0f, 64.0f, -1.0f, 1.0f);
    Submit(frame);
    Gl& gl = d.gl;
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The cache goes by address and this texture is a local, so its entry has to go before the
    // function returns. Otherwise a later texture at the same address could be taken for it.
    if (auto it = d.textures.find(&smooth); it != d.textures.end()) {
        gl.DeleteTextures(1, &it->second.id);
        d.textures.erase(it);
    }
    d.lastWidth = d.lastHeight = 0;
}

std::string GlDevice::Describe() const {
    auto text = [this](GLenum e) {
        const GLubyte* s = impl_->gl.GetString(e);
        // glGetString returns null on an error, and building a std::string from null is undefined.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
}

// Draws a whole frame and returns the number of draw calls. The order carries meaning: solid
// meshes fill the depth buffer first, then come the focus, the sky, and the blended items that
// only test depth, and last the screen's interface on top of everything. Without a camera only the
// clear and the screen interface happen.
int GlDevice::Submit(const RenderFrame& frame) {
    Impl& d = *impl_;
    Gl& gl = d.gl;
    const FrameParams& p = frame.params;
    gl.Viewport(0, 0, p.width, p.height);
    d.lastWidth = p.width;
    d.lastHeight = p.height;
    // glClear leaves the depth buffer alone while depth writes are off, so they are turned on
    // first.
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(p.clearColor.r, p.clearColor.g, p.clearColor.b, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int calls = 0;
    gl.Disable(GL_BLEND);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    if (p.hasCamera) {
        gl.Enable(GL_DEPTH_TEST);
        // Less-or-equal rather than less, because the sky sits at exactly the cleared depth of 1
        // and would otherwise never appear.
        gl.DepthFunc(GL_LEQUAL);
        gl.Enable(GL_CULL_FACE);
        // Meshes wind front faces clockwise as seen on screen: our world is left-handed.
        gl.FrontFace(GL_CW);
        gl.CullFace(GL_BACK);
        d.MeshUniforms(p, d.meshProgram);
        calls += d.Batches(frame.opaque);
        d.MeshUniforms(p, d.thinProgram);
        calls += d.Batches(frame.thinned);
        if (p.silhouette && HasInstances(frame.focus)) {
            // Where the scene already stands in front of the focus (nothing of the focus is in the
            // depth yet, so it never hides itself), then the focus itself over it where it shows.
            gl.Enable(GL_BLEND);
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // With writes on, the hidden parts would store their own, farther depth over the
            // obstacle's. The ordinary pass below would then find them equal and paint the focus
            // over whatever stands in front of it.
            gl.DepthMask(GL_FALSE);
            gl.DepthFunc(GL_GREATER);
            d.MeshUniforms(p, d.silhouetteProgram);
            calls += d.Batches(frame.focus);
            gl.DepthFunc(GL_LEQUAL);
            gl.DepthMask(GL_TRUE);
            gl.Disable(GL_BLEND);
        }
        // The silhouette pass left its own program in use, and the focus now needs the lit one
        // again.
        d.MeshUniforms(p, d.meshProgram);
        calls += d.Batches(frame.focus);
        if (p.sky) {
            gl.DepthMask(GL_FALSE);
            // The sky triangle's corners run counterclockwise on screen, which counts as a back
            // face here, so culling would remove it.
            gl.Disable(GL_CULL_FACE);
            calls += d.Sky(p);
            gl.Enable(GL_CULL_FACE);
            gl.DepthMask(GL_TRUE);
        }
        gl.Enable(GL_BLEND);
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces still test against the solid scene but do not write depth, so one does
        // not cut holes in another drawn after it. What overlaps is therefore blended in list
        // order.
        gl.DepthMask(GL_FALSE);
        gl.Disable(GL_CULL_FACE);
        // Discs go down before the transparent meshes, so that those blend over the shadows on the
        // ground behind them.
        calls += d.Shadows(p, frame.shadows);
        gl.Enable(GL_CULL_FACE);
        d.MeshUniforms(p, d.meshProgram);
        calls += d.Batches(frame.transparent);
        gl.Disable(GL_CULL_FACE);
        calls += d.Ui(frame.worldUi, p.height);
        calls += d.Lines(p, frame.lines);
    }
    // Set again in full because the camera branch may have been skipped, in which case blending is
    // still off.
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    calls += d.Ui(frame.screenUi, p.height);
    gl.DepthMask(GL_TRUE);
    gl.BindVertexArray(0);
    return calls;
}

// Copies the last submitted frame into out, and returns false, leaving out untouched, when none
// has been submitted since warming. It reads what the framebuffer holds at the moment of the call.
bool GlDevice::ReadPixels(Snapshot& out) {
    Impl& d = *impl_;
    if (d.lastWidth <= 0 || d.lastHeight <= 0) return false;
    out.width = d.lastWidth;
    out.height = d.lastHeight;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(out.width) * out.height * 4);
    d.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    d.gl.ReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows run bottom-up, image files' top-down; the window has no use for alpha.
    out.rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    // Copies whole rows in reverse: with a height of 3, output row 0 comes from raw row 2 and row
    // 2 from raw row 0.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * row,
                    raw.data() + static_cast<std::size_t>(out.height - 1 - y) * row, row);
    // Alpha is the fourth byte of each pixel, so the loop starts at 3 and steps by 4; blending may
    // have left other values there.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

} // namespace engine
