#pragma once

// The OpenGL 3.3 core renderer, through libepoxy. Each frame it builds the draw list, then draws
// every camera's pass (into the screen or its render target) and the canvases over the screen.
// Meshes and textures are uploaded when their version changes, into buffers that are reused while
// they fit; buffers of meshes and textures that are no longer drawn are freed after a while.

#include "engine/core/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvale::Engine
{

class ILogSink;
class Material;
class Mesh;
class SdlGlWindow;
class Texture;

class GlRenderer final : public IRenderer
{
public:
    // Meshes and textures unused for this many frames lose their buffers.
    static constexpr long long EVICT_AFTER_FRAMES = 120;

    explicit GlRenderer(SdlGlWindow& window);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(const SceneManager& scenes) override;
    void Present() override;
    long long FramesRendered() const override { return frames; }
    const DrawList& LastDrawList() const override { return drawList; }
    void RequestScreenshot(std::filesystem::path file) override;
    std::optional<ScreenshotResult> TakeScreenshotResult() override;

    // Draw calls issued in the last frame.
    int DrawCalls() const { return drawCalls; }

private:
    struct Uniform
    {
        std::string name;
        std::size_t nameHash;
        int location;
        unsigned type;
        int textureUnit;
    };
    struct Program
    {
        unsigned id = 0;
        int model = -1;
        int viewProjection = -1;
        int lightDirection = -1;
        int lightColor = -1;
        int ambient = -1;
        std::vector<Uniform> materialUniforms;
    };
    struct GpuMesh
    {
        unsigned vao = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        std::size_t vertexCapacity = 0;
        std::size_t indexCapacity = 0;
        int indexCount = 0;
        std::uint64_t version = ~0ULL;
        long long lastUsed = 0;
    };
    struct GpuTexture
    {
        unsigned id = 0;
        unsigned framebuffer = 0;
        unsigned depthBuffer = 0;
        std::uint64_t version = ~0ULL;
        long long lastUsed = 0;
    };
    struct State
    {
        const Program* program = nullptr;
        int blend = -1;
        int depthTest = -1;
        int depthWrite = -1;
        int cull = -1;
    };

    const Program& ProgramFor(const Material& material, ILogSink& log);
    Program Link(const std::string& name, ILogSink& log);
    GpuMesh& Upload(const Mesh& mesh);
    GpuTexture& Upload(const Texture& texture);
    void BindTarget(RenderTexture* target, Vector2 size);
    void Draw(std::span<const DrawItem> items, const Matrix4x4& viewProjection, ILogSink& log);
    void ApplyMaterialState(const Material& material);
    void BindUniforms(const Program& program, const DrawItem& item);
    void Evict();
    void SaveScreenshot();

    SdlGlWindow& window;
    DrawList drawList;
    long long frames = 0;
    int drawCalls = 0;
    State state;
    std::unordered_map<std::string, Program> programs;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::unique_ptr<Texture> whiteTexture;
    std::vector<float> vertexScratch;
    const Material* lastMaterial = nullptr;
    const Program* lastProgram = nullptr;
    Vector3 lightDirection;
    Color lightColor;
    Color ambient;
    std::optional<std::filesystem::path> screenshotFile;
    std::optional<ScreenshotResult> screenshotResult;
};

} // namespace Korvale::Engine
