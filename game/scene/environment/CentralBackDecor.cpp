#include "game/scene/environment/CentralBackDecor.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/planet/PlanetController.h"
#include "game/scene/pulse/SceneryClock.h"
#include "library/utils/Exceptions.h"
#include "library/utils/GeometryUtils.h"
#include "library/utils/MathUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

namespace Korvale::Tavrine::Game::Scene::Environment
{
namespace
{

using Level::ActivePartDescription;
using Library::Utils::InvalidOperationException;
using nlohmann::json;

constexpr Engine::Vector3 VIEW_AXIS{0, 0, 1};
constexpr int EMIT_COUNTER_LIMIT = 10000;

[[noreturn]] void Fail(const char* key)
{
    throw InvalidOperationException(
        std::string("Unable to initialize central back decoration - specific config '") + key +
        "' prop error.");
}

float OptionalNumber(const json& document, const char* key)
{
    const auto found = document.find(key);
    return found != document.end() && found->is_number() ? found->get<float>() : 0.0F;
}

} // namespace

CentralBackDecor::SpecificConfig CentralBackDecor::ParseSpecificConfig(const std::string& specificJson)
{
    SpecificConfig result;
    if (specificJson.find_first_not_of(" \t\r\n") == std::string::npos)
    {
        return result;
    }
    const json document = json::parse(specificJson, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        Fail(TYPE_JSON_KEY);
    }
    const auto type = document.find(TYPE_JSON_KEY);
    std::string typeName = type != document.end() && type->is_string() ? type->get<std::string>() : "";
    std::transform(typeName.begin(), typeName.end(), typeName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (typeName != "ngon")
    {
        Fail(TYPE_JSON_KEY);
    }
    const auto n = document.find(N_JSON_KEY);
    if (n == document.end() || !n->is_number() || n->get<int>() <= 2)
    {
        Fail(N_JSON_KEY);
    }
    result.n = n->get<int>();
    for (const auto& [key, target] :
         {std::pair{WIDTH_JSON_KEY, &result.width}, std::pair{SPEED_JSON_KEY, &result.speed}})
    {
        const auto found = document.find(key);
        if (found == document.end() || !found->is_number() || found->get<float>() < 0.0F)
        {
            Fail(key);
        }
        *target = found->get<float>();
    }
    result.angle = OptionalNumber(document, ANGLE_JSON_KEY);
    result.angleDif = OptionalNumber(document, ANGLE_DIF_JSON_KEY);
    result.angleSpeed = OptionalNumber(document, ANGLE_SPEED_JSON_KEY);
    const auto places = document.find(STATIC_PARTS_JSON_KEY);
    if (places != document.end() && places->is_array())
    {
        std::vector<float> values;
        for (const json& value : *places)
        {
            if (value.is_number())
            {
                values.push_back(value.get<float>());
            }
        }
        result.staticParts = std::move(values);
    }
    return result;
}

float CentralBackDecor::FullSectionDuration() const
{
    if (!sectionDurationsInitialized)
    {
        throw InvalidOperationException("Section durations were not yet initialized.");
    }
    return fullSectionDuration;
}

float CentralBackDecor::SectionDuration() const
{
    FullSectionDuration();
    return sectionDuration;
}

void CentralBackDecor::Build(float delay, float duration)
{
    specificConfig = ParseSpecificConfig(config->specificJson);
    appearanceDelay = delay;
    appearanceDuration = duration;
    ringMesh = std::shared_ptr<Engine::Mesh>(Library::Utils::GeometryUtils::CreateNgonMesh(
        specificConfig.n, 1.0F, 1.0F + specificConfig.width, &config->geometryColorGradient,
        config->startVertexColor, config->endVertexColor, false, true));
    nearVisibilityScaleThreshold = planetController->Radius() / (1.0F + specificConfig.width);
    newPartsBatchSize = static_cast<int>(std::max<std::size_t>(config->colors.size(), 1) *
                                         std::max<std::size_t>(config->materials.size(), 1));
    const int batches =
        (std::max(0, INITIAL_BUFFERED_PARTS_COUNT - newPartsBatchSize) + newPartsBatchSize - 1) /
        newPartsBatchSize;
    rings.reserve(static_cast<std::size_t>(newPartsBatchSize * (batches + 1) + 8));
    activeParts.reserve(rings.capacity());
    partsBufferQueue.reserve(rings.capacity());
    // The first batch holds the reference ring, coloured and drawn as the first of every batch.
    for (int batch = 0; batch <= batches; ++batch)
    {
        AddBatch();
    }
    Owner().GetTransform().SetLocalPosition({0, 0, PART_Z});
    ComputeScaleData();
    if (!IsStatic())
    {
        return;
    }
    for (std::size_t i = 0; i < specificConfig.staticParts->size(); ++i)
    {
        Emit(preDuration);
        Ring& ring = *activeParts.back();
        ring.part->StartAppearing(appearanceDelay, appearanceDuration);
        PlaceRing(ring, i);
    }
}

CentralBackDecor::Ring& CentralBackDecor::CreateRing(int index)
{
    auto ring = std::make_unique<Ring>();
    ring->object = &Owner().CreateChild("Ring" + std::to_string(rings.size()));
    auto& renderer = ring->object->AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(ringMesh);
    renderer.SetMaterial(GetMaterial(index));
    ring->part = std::make_unique<BackDecorationPart>(&renderer, resources.renderSettings, GetColor(index),
                                                      &config->colorGradient);
    if (!IsStatic())
    {
        ring->part->ShowAtOnce();
    }
    ring->object->SetActive(false);
    rings.push_back(std::move(ring));
    return *rings.back();
}

void CentralBackDecor::AddBatch()
{
    for (int i = 0; i < newPartsBatchSize; ++i)
    {
        partsBufferQueue.push_back(&CreateRing(i));
    }
}

void CentralBackDecor::InitializeSectionDurations()
{
    const Level::LevelProgressDescription& timeline =
        *planetController->PlayedGame().LevelProgressDescription();
    fullSectionDuration = timeline.GetSectionDuration(referenceSectionIndex);
    sectionDuration = fullSectionDuration - preDuration;
    sectionDurationsInitialized = true;
    if (IsStatic())
    {
        return;
    }
    if (config->period <= Library::Utils::MathUtils::ZERO_THRESHOLD)
    {
        throw Library::Utils::ArgumentOutOfRangeException("pulsePeriod");
    }
    if (config->timeShift < 0.0F || config->timeShift >= config->period)
    {
        throw Library::Utils::ArgumentOutOfRangeException("timeShift");
    }
    const int count = static_cast<int>(std::lround(sectionDuration / config->period));
    if (count <= 0)
    {
        throw InvalidOperationException("Invalid pulse period.");
    }
    emittanceTimes.clear();
    for (int k = 0; k < count; ++k)
    {
        const float time = preDuration + config->period * static_cast<float>(k) + config->timeShift;
        if (time >= fullSectionDuration)
        {
            throw InvalidOperationException("Invalid emittance time detected.");
        }
        emittanceTimes.push_back(time);
    }
    emittedData.assign(emittanceTimes.size(), false);
}

void CentralBackDecor::ComputeScaleData()
{
    float far = CalculateWorldVisibleDiagonal(PART_Z) / 2.0F /
                std::cos(std::numbers::pi_v<float> / static_cast<float>(specificConfig.n));
    const float span = far - nearVisibilityScaleThreshold;
    scaleVisibilitySpan = span <= Library::Utils::MathUtils::ZERO_THRESHOLD ? 1.0F : span;
    if (!config->isInverted)
    {
        far *= FAR_THRESHOLD_NOT_INVERTED_SAFETY_COEF;
    }
    farVisibilityScaleThreshold = far;
}

void CentralBackDecor::PrepareUpdate()
{
    const Level::LevelProgressDescription& timeline =
        *planetController->PlayedGame().LevelProgressDescription();
    currentPart = timeline.CurrentPart();
    currentSectionProgress = currentPart != nullptr ? timeline.GetSectionProgress(currentPart) : 0.0F;
    currentCycle = currentPart != nullptr ? std::max(currentPart->characteristic.cycleIndex, 0) : 0;
    if (!sectionDurationsInitialized && currentPart != nullptr &&
        !(currentPart->characteristic.sectionIndex == referenceSectionIndex &&
          currentPart->characteristic.verseIndex < 0))
    {
        InitializeSectionDurations();
    }
    RunOnPastTheEnd();
    ComputeScaleData();
}

void CentralBackDecor::RunOnPastTheEnd()
{
    const float afterEnd = resources.sceneryClock != nullptr ? resources.sceneryClock->TimeAfterEnd() : 0.0F;
    if (afterEnd <= 0.0F)
    {
        return;
    }
    // The section's verses go round as the music would have gone on: the rings keep streaming.
    if (sectionDurationsInitialized && sectionDuration > Library::Utils::MathUtils::ZERO_THRESHOLD &&
        currentSectionProgress >= preDuration)
    {
        const float run = currentSectionProgress - preDuration + afterEnd;
        const float cyclesOn = std::floor(run / sectionDuration);
        currentCycle += static_cast<int>(cyclesOn);
        currentSectionProgress = preDuration + (run - cyclesOn * sectionDuration);
        return;
    }
    currentSectionProgress += afterEnd;
}

void CentralBackDecor::Emit(float time)
{
    if (partsBufferQueue.empty())
    {
        AddBatch();
    }
    Ring* ring = partsBufferQueue.back();
    partsBufferQueue.pop_back();
    const int cycle = currentCycle;
    ring->timeActivated = time;
    ring->cycleActivated = std::max(cycle, 0);
    ring->lastCycleUpdate = ring->cycleActivated;
    float emissionAngle = 0.0F;
    if (std::abs(specificConfig.angleDif) > 0.0F)
    {
        emissionAngle = Library::Utils::MathUtils::NormalizeAngle(specificConfig.angleDif *
                                                                  static_cast<float>(emitCounter));
        emitCounter = emitCounter >= EMIT_COUNTER_LIMIT ? 0 : emitCounter + 1;
    }
    ring->initialAngleDeg = specificConfig.angle + emissionAngle;
    ring->object->GetTransform().SetLocalRotation(
        Engine::Quaternion::AngleAxis(ring->initialAngleDeg, VIEW_AXIS));
    ring->object->SetActive(true);
    activeParts.push_back(ring);
}

void CentralBackDecor::PlaceRing(Ring& ring, std::size_t staticIndex)
{
    const int partSection =
        currentPart != nullptr ? currentPart->characteristic.sectionIndex : referenceSectionIndex;
    const int cycle = currentCycle;
    const bool isVerse = currentPart != nullptr && currentPart->characteristic.verseIndex >= 0;
    const float perCycle = sectionDurationsInitialized ? sectionDuration : 0.0F;
    float elapsed = 0.0F;
    if (partSection == referenceSectionIndex && (isVerse || IsStatic()))
    {
        const int difference = cycle - ring.cycleActivated;
        if (difference < 0)
        {
            throw InvalidOperationException("Invalid cycle difference.");
        }
        elapsed = static_cast<float>(difference) * perCycle + currentSectionProgress - ring.timeActivated;
        ring.lastCycleUpdate = cycle;
    }
    else if (partSection != referenceSectionIndex)
    {
        const int difference = ring.lastCycleUpdate - ring.cycleActivated;
        if (difference < 0)
        {
            throw InvalidOperationException("Invalid cycle difference - next section.");
        }
        const float full = sectionDurationsInitialized ? fullSectionDuration : preDuration;
        elapsed =
            currentSectionProgress + static_cast<float>(difference) * perCycle + (full - ring.timeActivated);
    }
    else
    {
        throw InvalidOperationException(
            "Central decoration part should not be active in pre part of reference section.");
    }
    float angle = ring.initialAngleDeg;
    if (std::abs(specificConfig.angleSpeed) > Library::Utils::MathUtils::ZERO_THRESHOLD)
    {
        angle += specificConfig.angleSpeed * std::fmod(elapsed, 360.0F / specificConfig.angleSpeed);
    }
    ring.object->GetTransform().SetLocalRotation(Engine::Quaternion::AngleAxis(angle, VIEW_AXIS));
    const float travelled = IsStatic() ? specificConfig.staticParts->at(staticIndex) * scaleVisibilitySpan
                                       : specificConfig.speed * elapsed;
    ring.scale = config->isInverted ? farVisibilityScaleThreshold - travelled
                                    : nearVisibilityScaleThreshold + travelled;
    ring.object->GetTransform().SetLocalScale({ring.scale, ring.scale, ring.scale});
}

void CentralBackDecor::PerformUpdate(bool isRunning)
{
    if (!isRunning)
    {
        return;
    }
    PrepareUpdate();
    const bool inReferenceVerse = currentPart != nullptr &&
                                  currentPart->characteristic.sectionIndex == referenceSectionIndex &&
                                  currentPart->characteristic.verseIndex >= 0 &&
                                  currentPart->type != ActivePartDescription::PartType::VerseCanceled;
    if (!IsStatic())
    {
        std::erase_if(activeParts,
                      [this](Ring* ring)
                      {
                          const bool gone = config->isInverted ? ring->scale <= nearVisibilityScaleThreshold
                                                               : ring->scale >= farVisibilityScaleThreshold;
                          if (gone)
                          {
                              ring->object->SetActive(false);
                              partsBufferQueue.push_back(ring);
                          }
                          return gone;
                      });
        if (inReferenceVerse && sectionDurationsInitialized)
        {
            const int cycle = currentCycle;
            if (cycle != emitCycleIndex)
            {
                // Slots the last cycle ended before reaching still get their ring.
                for (std::size_t k = 0; emitCycleIndex >= 0 && k < emittanceTimes.size(); ++k)
                {
                    if (!emittedData[k])
                    {
                        Emit(emittanceTimes[k]);
                        activeParts.back()->cycleActivated = emitCycleIndex;
                    }
                }
                std::fill(emittedData.begin(), emittedData.end(), false);
                emitCycleIndex = cycle;
            }
            for (std::size_t k = 0; k < emittanceTimes.size(); ++k)
            {
                if (!emittedData[k] && emittanceTimes[k] <= currentSectionProgress)
                {
                    Emit(emittanceTimes[k]);
                    emittedData[k] = true;
                }
            }
        }
    }
    const float deltaTime = DeltaTime();
    for (std::size_t i = 0; i < activeParts.size(); ++i)
    {
        Ring& ring = *activeParts[i];
        PlaceRing(ring, i);
        ring.part->PerformUpdate((ring.scale - nearVisibilityScaleThreshold) / scaleVisibilitySpan,
                                 deltaTime);
    }
}

void CentralBackDecor::StartRemovalFromScene(float timeToRemove)
{
    for (Ring* ring : activeParts)
    {
        ring->part->StartDisappearing(timeToRemove);
    }
}

bool CentralBackDecor::PerformDisappearingUpdate(bool isRunning)
{
    if (!isRunning)
    {
        return false;
    }
    PrepareUpdate();
    const float deltaTime = DeltaTime();
    bool finished = activeParts.empty();
    for (std::size_t i = 0; i < activeParts.size(); ++i)
    {
        Ring& ring = *activeParts[i];
        PlaceRing(ring, i);
        finished = ring.part->PerformDisappearingUpdate(
                       (ring.scale - nearVisibilityScaleThreshold) / scaleVisibilitySpan, deltaTime) ||
                   finished;
    }
    if (finished)
    {
        Owner().Destroy();
    }
    return finished;
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
