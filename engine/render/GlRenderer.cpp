/*
 * Draws a frame by building the draw list, running each camera pass through Draw, and then drawing
 * the overlay items on the screen. Draw resolves a program per material, syncs the blend, depth
 * and cull state, uploads the mesh and textures if they changed, and issues one indexed call per
 * item. GL objects live in maps keyed by shader name or by resource id, stamped with the frame
 * they were last used in so that Evict can free old ones. A cached copy of the GL state avoids
 * redundant calls, so code that changes that state directly has to update the copy too. Present
 * comes after Render, and takes a requested screenshot before it swaps.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/LogSink.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlGlWindow.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>

namespace Korvale::Engine
{
namespace
{

// Position 3, normal 3, colour 4 and texture coordinates 2, interleaved in that order. The
// attribute offsets and the packing loop in Upload both depend on this layout.
constexpr int FLOATS_PER_VERTEX = 12;
constexpr std::string_view MAIN_TEXTURE = "_MainTex";

// Maps pixels, with the origin at the bottom left, to clip space; entries 12 and 13 are the
// translation of a column-major matrix. At a width of 800, x = 400 gives 400 * 2 / 800 - 1 = 0,
// the centre. Depth from -1000 to 1000 fits the clip range, larger z being nearer. Both sizes must
// be above zero.
Matrix4x4 Orthographic(float width, float height)
{
    Matrix4x4 result;
    result.m[0] = 2.0F / width;
    result.m[5] = 2.0F / height;
    result.m[10] = -1.0F / 1000.0F;
    result.m[12] = -1.0F;
    result.m[13] = -1.0F;
    return result;
}

// Joins the header for the running GL flavour with the body as two strings. Their lengths are
// passed because a string_view need not end in a null. Returns 0 and fills `error` on failure;
// otherwise the caller owns the shader.
unsigned Compile(GLenum stage, std::string_view body, std::string& error)
{
    const std::string_view header = epoxy_is_desktop_gl() ? GlShaders::DESKTOP_HEADER : GlShaders::ES_HEADER;
    const char* parts[] = {header.data(), body.data()};
    const GLint lengths[] = {static_cast<GLint>(header.size()), static_cast<GLint>(body.size())};
    const unsigned shader = glCreateShader(stage);
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0)
    {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The value an unset material property has: white colours, an unscaled texture, zero elsewhere.
void SetDefault(int location, unsigned type, std::string_view name)
{
    // Only vec4 and float uniforms get a default here; one of another type keeps the value its
    // program already holds.
    if (type == GL_FLOAT_VEC4)
    {
        if (name == "_MainTex_ST")
        {
            glUniform4f(location, 1, 1, 0, 0);
        }
        else if (name == "_OutlineColor")
        {
            // The exception among the colours: opaque black instead of white.
            glUniform4f(location, 0, 0, 0, 1);
        }
        else
        {
            glUniform4f(location, 1, 1, 1, 1);
        }
    }
    else if (type == GL_FLOAT)
    {
        glUniform1f(location, 0);
    }
}

} // namespace

// No GL upload happens here. The white texture is uploaded like any other, the first time
// BindUniforms finds a sampler with nothing else to show.
GlRenderer::GlRenderer(SdlGlWindow& glWindow)
    : window(glWindow)
    , whiteTexture(std::make_unique<Texture>(1, 1, Color{1, 1, 1, 1}))
{
    vertexScratch.reserve(4096);
    drawList.SetShowsPixels(true);
}

// Needs the GL context to be still current, so the window has to outlive the renderer. GL ignores
// deletion of the name 0, so failed programs and textures without a framebuffer need no check.
GlRenderer::~GlRenderer()
{
    for (auto& [name, program] : programs)
    {
        glDeleteProgram(program.id);
    }
    for (auto& [id, mesh] : meshes)
    {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    for (auto& [id, texture] : textures)
    {
        glDeleteTextures(1, &texture.id);
        glDeleteFramebuffers(1, &texture.framebuffer);
        glDeleteRenderbuffers(1, &texture.depthBuffer);
    }
}

// Builds the program and the list of its material uniforms. On a compile or link error it logs the
// reason and returns a program with id 0, which Draw skips. ProgramFor stores that result as well,
// so a broken shader is reported once rather than on every frame.
GlRenderer::Program GlRenderer::Link(const std::string& name, ILogSink& log)
{
    const GlShaderSource* source = GlShaders::Find(name);
    if (source == nullptr)
    {
        log.Write(LogLevel::Warning, "There is no shader named '" + name + "'; drawing with " +
                                         std::string(GlShaders::FALLBACK) + ".");
        source = GlShaders::Find(GlShaders::FALLBACK);
    }
    Program program;
    std::string error;
    const unsigned vertex = Compile(GL_VERTEX_SHADER, source->vertex, error);
    const unsigned fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, source->fragment, error) : 0;
    if (fragment == 0)
    {
        // Frees the vertex shader when only the fragment stage failed; if the vertex stage failed
        // this is 0, which GL ignores.
        glDeleteShader(vertex);
        log.Write(LogLevel::Error,
                  "The shader '" + std::string(source->name) + "' does not compile: " + error);
        return program;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, vertex);
    glAttachShader(program.id, fragment);
    glLinkProgram(program.id);
    // An attached shader is only marked for deletion, so it lives on until its program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (linked == 0)
    {
        char text[1024] = {};
        glGetProgramInfoLog(program.id, sizeof(text), nullptr, text);
        log.Write(LogLevel::Error, "The shader '" + std::string(source->name) + "' does not link: " + text);
        glDeleteProgram(program.id);
        program.id = 0;
        return program;
    }
    // A uniform that the shader doesn't use gets location -1, which the glUniform calls silently
    // ignore.
    program.model = glGetUniformLocation(program.id, "u_Model");
    program.viewProjection = glGetUniformLocation(program.id, "u_ViewProjection");
    program.lightDirection = glGetUniformLocation(program.id, "u_LightDirection");
    program.lightColor = glGetUniformLocation(program.id, "u_LightColor");
    program.ambient = glGetUniformLocation(program.id, "u_Ambient");
    GLint count = 0;
    glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
    glUseProgram(program.id);
    int unit = 0;
    for (GLint i = 0; i < count; ++i)
    {
        char uniformName[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.id, static_cast<GLuint>(i), sizeof(uniformName), nullptr, &size, &type,
                           uniformName);
        const std::string_view view(uniformName);
        // Names starting with "u_" are set by Draw itself, and "gl_" ones belong to GL. The rest
        // are looked up by name in the property blocks, so their hash is computed once here rather
        // than on every draw.
        if (view.starts_with("u_") || view.starts_with("gl_"))
        {
            continue;
        }
        Uniform uniform{std::string(view), MaterialPropertyBlock::HashName(view),
                        glGetUniformLocation(program.id, uniformName), type, -1};
        if (type == GL_SAMPLER_2D)
        {
            // Each sampler keeps its own texture unit for the program's lifetime: the first gets
            // 0, the second 1. BindUniforms then only has to bind textures to these units.
            uniform.textureUnit = unit++;
            glUniform1i(uniform.location, uniform.textureUnit);
        }
        program.materialUniforms.push_back(std::move(uniform));
    }
    // The glUseProgram call above bypassed the cached state, so the cache is cleared and Draw
    // makes its program current again.
    state.program = nullptr;
    return program;
}

// A run of items with the same material skips the string lookup. Pointers to programs stay valid
// as the map grows, because unordered_map doesn't move its elements when it rehashes, and programs
// are not erased before the renderer is destroyed.
const GlRenderer::Program& GlRenderer::ProgramFor(const Material& material, ILogSink& log)
{
    if (&material == lastMaterial && lastProgram != nullptr)
    {
        return *lastProgram;
    }
    auto found = programs.find(material.ShaderName());
    if (found == programs.end())
    {
        found = programs.emplace(material.ShaderName(), Link(material.ShaderName(), log)).first;
    }
    lastMaterial = &material;
    lastProgram = &found->second;
    return found->second;
}

// Brings a mesh's buffers up to date and returns them. A new entry has version ~0ULL, which
// differs from an ordinary mesh version and so forces the first upload.
GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh)
{
    GpuMesh& gpu = meshes[mesh.Id()];
    // Stamped before the early return, so that Evict measures time since the last draw and not
    // since the last upload.
    gpu.lastUsed = frames;
    if (gpu.version == mesh.Version())
    {
        return gpu;
    }
    gpu.version = mesh.Version();
    if (gpu.vao == 0)
    {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        // The vertex array records the attribute layout and the index buffer binding, so both are
        // set up only once per mesh.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
    }
    else
    {
        glBindVertexArray(gpu.vao);
        // The GL_ARRAY_BUFFER binding is not part of the vertex array, so it has to be restored
        // before the buffer calls below.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    }
    const auto& vertices = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    const auto& uvs = mesh.TextureCoordinates();
    const std::size_t count = vertices.size();
    vertexScratch.resize(count * FLOATS_PER_VERTEX);
    float* out = vertexScratch.data();
    for (std::size_t i = 0; i < count; ++i)
    {
        const Vector3 p = vertices[i];
        // Arrays shorter than the vertices are filled up per vertex. With 10 vertices and 4
        // colours, the last six are white.
        const Vector3 n = i < normals.size() ? normals[i] : Vector3{0, 0, -1};
        const Color c = i < colors.size() ? colors[i] : Color{1, 1, 1, 1};
        const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2{};
        const float values[FLOATS_PER_VERTEX] = {p.x, p.y, p.z, n.x, n.y,  n.z,
                                                 c.r, c.g, c.b, c.a, uv.x, uv.y};
        std::memcpy(out, values, sizeof(values));
        out += FLOATS_PER_VERTEX;
    }
    const auto vertexBytes = static_cast<GLsizeiptr>(vertexScratch.size() * sizeof(float));
    if (count > gpu.vertexCapacity)
    {
        // Capacity counts vertices, not bytes, and grows by at least half to spare a mesh that
        // grows steadily from reallocating each time. From 100, a need of 120 gives 150, while a
        // need of 200 gives 200. The new storage starts without contents, which is fine because
        // all the vertices are written next.
        gpu.vertexCapacity = std::max(count, gpu.vertexCapacity + gpu.vertexCapacity / 2);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(gpu.vertexCapacity * FLOATS_PER_VERTEX * sizeof(float)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, vertexScratch.data());
    // Indices that point past the vertices would read outside the buffer: such a mesh draws nothing.
    const auto& indices = mesh.Indices();
    const bool valid =
        std::all_of(indices.begin(), indices.end(), [count](std::uint32_t i) { return i < count; });
    gpu.indexCount = valid ? static_cast<int>(indices.size()) : 0;
    if (indices.size() > gpu.indexCapacity)
    {
        gpu.indexCapacity = std::max(indices.size(), gpu.indexCapacity + gpu.indexCapacity / 2);
        // This goes to the index buffer of the bound vertex array, so the mesh's own array must
        // still be bound here.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(gpu.indexCapacity * sizeof(std::uint32_t)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data());
    return gpu;
}

// Works like the mesh upload, keyed by id and version, and binds the texture on whichever unit is
// active. A render target also gets a framebuffer with a depth buffer.
GlRenderer::GpuTexture& GlRenderer::Upload(const Texture& texture)
{
    GpuTexture& gpu = textures[texture.Id()];
    gpu.lastUsed = frames;
    if (gpu.version == texture.Version())
    {
        return gpu;
    }
    gpu.version = texture.Version();
    if (gpu.id == 0)
    {
        glGenTextures(1, &gpu.id);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    const GLint filter = texture.Filter() == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A render target has only its storage allocated; its contents come from the camera passes
    // that draw into it.
    const void* pixels = texture.IsRenderTarget() ? nullptr : texture.Pixels().data();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
    if (texture.IsRenderTarget())
    {
        if (gpu.framebuffer == 0)
        {
            glGenFramebuffers(1, &gpu.framebuffer);
            glGenRenderbuffers(1, &gpu.depthBuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, gpu.depthBuffer);
        // The depth storage is remade together with the colour storage, since both have to match
        // the texture's current size.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture.Width(), texture.Height());
        glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.id, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depthBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return gpu;
}

// Directs drawing to a render target, or to the window when `target` is null, and sets the
// viewport to `size` in whole pixels.
void GlRenderer::BindTarget(RenderTexture* target, Vector2 size)
{
    if (target != nullptr)
    {
        // Upload runs first and creates the framebuffer if this target has not been drawn before.
        glBindFramebuffer(GL_FRAMEBUFFER, Upload(*target).framebuffer);
    }
    else
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
}

// Issues only the GL calls whose setting differs from the cached one. The cache starts at -1,
// which no setting uses, so the first material sets everything.
void GlRenderer::ApplyMaterialState(const Material& material)
{
    const int blend = static_cast<int>(material.Blend());
    if (blend != state.blend)
    {
        state.blend = blend;
        switch (material.Blend())
        {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target collects coverage. Drawing 0.5 over 0.5
            // leaves 0.5 + 0.5 * 0.5 = 0.75; with the colour factors it would stay at 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds colour weighted by the source alpha and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        }
    }
    const int depthTest = material.DepthTest() ? 1 : 0;
    if (depthTest != state.depthTest)
    {
        state.depthTest = depthTest;
        depthTest != 0 ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    }
    const int depthWrite = material.DepthWrite() ? 1 : 0;
    if (depthWrite != state.depthWrite)
    {
        state.depthWrite = depthWrite;
        glDepthMask(depthWrite != 0 ? GL_TRUE : GL_FALSE);
    }
    const int cull = static_cast<int>(material.Cull());
    if (cull != state.cull)
    {
        state.cull = cull;
        if (material.Cull() == CullMode::Off)
        {
            glDisable(GL_CULL_FACE);
        }
        else
        {
            glEnable(GL_CULL_FACE);
            glCullFace(material.Cull() == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
}

// Looks up each value in the item's overrides, then in its material, then falls back to a default.
// All of them are sent for each item, because a program keeps its uniforms between draws and would
// otherwise show the previous item's values.
void GlRenderer::BindUniforms(const Program& program, const DrawItem& item)
{
    for (const Uniform& uniform : program.materialUniforms)
    {
        const MaterialValue* value =
            item.overrides != nullptr ? item.overrides->Find(uniform.name, uniform.nameHash) : nullptr;
        if (value == nullptr)
        {
            value = item.material->Properties().Find(uniform.name, uniform.nameHash);
        }
        if (uniform.type == GL_SAMPLER_2D)
        {
            const Texture* texture = nullptr;
            if (value != nullptr)
            {
                // A value that isn't a texture, or is a null one, leaves `texture` null and so
                // takes the fallbacks below.
                if (const auto* held = std::get_if<const Texture*>(value))
                {
                    texture = *held;
                }
            }
            if (texture == nullptr && uniform.name == MAIN_TEXTURE)
            {
                texture = item.mainTexture;
            }
            if (texture == nullptr)
            {
                texture = whiteTexture.get();
            }
            // The unit must be selected before Upload runs, since Upload may bind the texture
            // itself and would disturb another sampler's unit.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(uniform.textureUnit));
            glBindTexture(GL_TEXTURE_2D, Upload(*texture).id);
            continue;
        }
        if (value == nullptr)
        {
            SetDefault(uniform.location, uniform.type, uniform.name);
        }
        else if (const auto* number = std::get_if<float>(value))
        {
            glUniform1f(uniform.location, *number);
        }
        else if (const auto* vector = std::get_if<Vector4>(value))
        {
            glUniform4f(uniform.location, vector->x, vector->y, vector->z, vector->w);
        }
        else if (const auto* color = std::get_if<Color>(value))
        {
            glUniform4f(uniform.location, color->r, color->g, color->b, color->a);
        }
        else
        {
            // Reached when the property holds something else, such as a texture under the name of
            // a number.
            SetDefault(uniform.location, uniform.type, uniform.name);
        }
    }
}

// Draws the items in the order given, which decides what appears on top when blending. Programs
// that failed to build and meshes without indices are skipped and do not count as draw calls.
void GlRenderer::Draw(std::span<const DrawItem> items, const Matrix4x4& viewProjection, ILogSink& log)
{
    // Local to this call, unlike state.program: the next pass has another view, so its matrix must
    // be sent even if the same program is still current. Items using programs A, B, A send the
    // matrix three times.
    const Program* bound = nullptr;
    for (const DrawItem& item : items)
    {
        const Program& program = ProgramFor(*item.material, log);
        if (program.id == 0)
        {
            continue;
        }
        if (state.program != &program)
        {
            glUseProgram(program.id);
            state.program = &program;
        }
        if (bound != &program)
        {
            bound = &program;
            glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, viewProjection.m);
            // The light direction stands for all three light values: a shader that doesn't use it
            // gets neither the light colour nor the ambient colour.
            if (program.lightDirection >= 0)
            {
                glUniform3f(program.lightDirection, lightDirection.x, lightDirection.y, lightDirection.z);
                glUniform4f(program.lightColor, lightColor.r, lightColor.g, lightColor.b, lightColor.a);
                glUniform4f(program.ambient, ambient.r, ambient.g, ambient.b, ambient.a);
            }
        }
        ApplyMaterialState(*item.material);
        const GpuMesh& mesh = Upload(*item.mesh);
        if (mesh.indexCount == 0)
        {
            continue;
        }
        glUniformMatrix4fv(program.model, 1, GL_FALSE, item.model.m);
        BindUniforms(program, item);
        // Upload returns early for an unchanged mesh without binding it, so the vertex array is
        // bound here in each case.
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
    }
}

// Passes come first and the overlay last, so that canvases cover whatever the cameras drew.
void GlRenderer::Render(const SceneManager& scenes)
{
    ILogSink& log = scenes.PersistentScene().Context().log;
    const Vector2 screen = window.DrawableSize();
    drawList.Build(scenes, screen);
    drawCalls = 0;
    // A material may have been freed since the last frame and another placed at its address, or
    // its shader changed, so the shortcut in ProgramFor is only kept within one frame.
    lastMaterial = nullptr;
    lastProgram = nullptr;
    lightDirection = drawList.LightDirection();
    lightColor = drawList.LightColor();
    ambient = drawList.AmbientColor();

    bool screenCleared = false;
    for (const CameraPass& pass : drawList.Passes())
    {
        BindTarget(pass.target, pass.pixelSize);
        if (pass.target == nullptr)
        {
            screenCleared = true;
        }
        // glClear obeys the depth mask. Without this, a last material that doesn't write depth
        // would leave the old depth values in place. The cached state is changed along with it to
        // stay true.
        glDepthMask(GL_TRUE);
        state.depthWrite = 1;
        if (pass.clear == CameraClear::SolidColor)
        {
            glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        else if (pass.clear == CameraClear::DepthOnly)
        {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // The view is applied to a point first and the projection second, as column vectors
        // require.
        Draw(drawList.Items(pass), pass.projection * pass.view, log);
    }
    // The last pass may have left a render target bound, while everything below is meant for the
    // window.
    BindTarget(nullptr, screen);
    // No camera drew to the screen, so it is painted black instead of showing what the buffer
    // happened to hold.
    if (!screenCleared)
    {
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        state.depthWrite = 1;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The size check keeps Orthographic from dividing by zero when the window has no pixels.
    if (!drawList.OverlayItems().empty() && screen.x > 0.0F && screen.y > 0.0F)
    {
        glClear(GL_DEPTH_BUFFER_BIT);
        Draw(drawList.OverlayItems(), Orthographic(screen.x, screen.y), log);
    }
    // Leaves no mesh's vertex array bound, so later buffer bindings can't alter it.
    glBindVertexArray(0);
    ++frames;
    if (frames % EVICT_AFTER_FRAMES == 0)
    {
        Evict();
    }
}

// Runs once every EVICT_AFTER_FRAMES frames. At frame 240, a mesh last used in frame 119 is 121
// frames old and goes, while one from frame 120 stays until the next run. Something drawn again
// after that gets a new entry and a full upload.
void GlRenderer::Evict()
{
    for (auto it = meshes.begin(); it != meshes.end();)
    {
        if (frames - it->second.lastUsed > EVICT_AFTER_FRAMES)
        {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            it = meshes.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();)
    {
        if (frames - it->second.lastUsed > EVICT_AFTER_FRAMES)
        {
            glDeleteTextures(1, &it->second.id);
            glDeleteFramebuffers(1, &it->second.framebuffer);
            glDeleteRenderbuffers(1, &it->second.depthBuffer);
            it = textures.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

// The screenshot has to be read before the swap, because the back buffer's contents are undefined
// afterwards.
void GlRenderer::Present()
{
    if (screenshotFile)
    {
        SaveScreenshot();
    }
    window.SwapBuffers();
}

// Only records the request; the next Present carries it out. A second request before that replaces
// the first.
void GlRenderer::RequestScreenshot(std::filesystem::path file)
{
    screenshotFile = std::move(file);
}

// Hands over the result once; further calls return nothing until another screenshot has been
// tried.
std::optional<ScreenshotResult> GlRenderer::TakeScreenshotResult()
{
    return std::exchange(screenshotResult, std::nullopt);
}

// Requires a pending request. The request is cleared first, so a failure is reported once and not
// retried on the next frame.
void GlRenderer::SaveScreenshot()
{
    const std::filesystem::path file = *std::exchange(screenshotFile, std::nullopt);
    const Vector2 size = window.DrawableSize();
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    if (width <= 0 || height <= 0)
    {
        screenshotResult = ScreenshotResult{false, "The window has no pixels to save."};
        return;
    }
    Texture picture(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are read without padding, straight into the picture's tightly packed pixels.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.Pixels().data());
    // What shows on screen is opaque, whatever alpha the drawing left behind.
    for (std::size_t i = 3; i < picture.Pixels().size(); i += 4)
    {
        picture.Pixels()[i] = 255;
    }
    std::string error;
    if (!picture.SavePng(file, error))
    {
        screenshotResult = ScreenshotResult{false, error};
        return;
    }
    // On success the message is the path of the file, on failure the reason.
    screenshotResult = ScreenshotResult{true, file.string()};
}

} // namespace Korvale::Engine
