/*
 * Draws polygon rings around the planet that either stream between the planet and the edge of the
 * view or stand at fixed places. A setting is first turned into a style, Reserve builds the rings,
 * and Dress resets all running state and fills the buffer; Dress must come before any update.
 * PerformUpdate then reads the timeline, moves rings from the buffer to the active list and back,
 * and derives every active ring's size and angle from timeline time instead of adding up frame
 * steps. StartRemovalFromScene begins the fade-out, which PerformDisappearingUpdate carries on
 * without emitting or recycling rings.
 */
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
// Bounds the counter that multiplies angleDif. After the ring numbered 10000 the emission angles
// start again from zero.
constexpr int EMIT_COUNTER_LIMIT = 10000;

[[noreturn]] void Fail(const char* key)
{
    throw InvalidOperationException(
        std::string("Unable to initialize central back decoration - specific config '") + key +
        "' prop error.");
}

// A missing key and a value that is not a number both give 0, unlike the required keys, which
// fail.
float OptionalNumber(const json& document, const char* key)
{
    const auto found = document.find(key);
    return found != document.end() && found->is_number() ? found->get<float>() : 0.0F;
}

} // namespace

// Blank text gives the default config. Anything else must be an object whose type is ngon in any
// letter case, with n above 2 and width and speed not negative; the remaining keys are optional.
CentralBackDecor::SpecificConfig CentralBackDecor::ParseSpecificConfig(const std::string& specificJson)
{
    SpecificConfig result;
    if (specificJson.find_first_not_of(" \t\r\n") == std::string::npos)
    {
        return result;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, so it fails with
    // the same kind of error as a wrong type.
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
    // The conversion to int drops the fraction before the comparison: 2.9 becomes 2 and fails, 3.7
    // becomes 3 and passes.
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
            // Entries that are not numbers are dropped, which shifts the places after them down.
            // An array without numbers still sets staticParts, to an empty list.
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
    // Called only for its check, so both getters throw until the durations have been read for the
    // current dressing.
    FullSectionDuration();
    return sectionDuration;
}

CentralBackDecor::Style CentralBackDecor::CreateStyle(const Level::LevelSection::BackDecorationConfig& config)
{
    Style style{ParseSpecificConfig(config.specificJson), nullptr};
    // The ring's inner radius is 1, so a ring's scale is its inner radius in use, and its outer
    // radius is the scale times 1 + width. The near threshold relies on this. All rings of a
    // dressing share the one mesh.
    style.ringMesh = std::shared_ptr<Engine::Mesh>(Library::Utils::GeometryUtils::CreateNgonMesh(
        style.specific.n, 1.0F, 1.0F + style.specific.width, &config.geometryColorGradient,
        config.startVertexColor, config.endVertexColor, false, true));
    return style;
}

// One ring for each pairing of colour and material, an empty list counting as one: 3 colours and 2
// materials give 6, and 3 colours without materials give 3. The result is at least 1, so dividing
// by it is fine.
int CentralBackDecor::BatchSize(const Level::LevelSection::BackDecorationConfig& config)
{
    return static_cast<int>(std::max<std::size_t>(config.colors.size(), 1) *
                            std::max<std::size_t>(config.materials.size(), 1));
}

// Estimates the rings a setting will use so that they can be built ahead; too low an estimate only
// means that TakeRing builds more during play. The waiting part must match the batches that Dress
// adds: if the initial count were 10 and a batch 4, that is 3 batches, or 12 rings.
int CentralBackDecor::RingsNeeded(const Level::LevelSection::BackDecorationConfig& setting,
                                  const Style& settingStyle) const
{
    const int batch = BatchSize(setting);
    const int waiting = batch * (1 + (std::max(0, INITIAL_BUFFERED_PARTS_COUNT - batch) + batch - 1) / batch);
    const SpecificConfig& specific = settingStyle.specific;
    int streaming = 0;
    if (IsStatic(specific))
    {
        streaming = static_cast<int>(specific.staticParts->size());
    }
    else if (specific.speed > Library::Utils::MathUtils::ZERO_THRESHOLD &&
             setting.period > Library::Utils::MathUtils::ZERO_THRESHOLD)
    {
        // Repeats the threshold formulas of Dress and ComputeScaleData for a setting that need not
        // be dressed yet, so a change to either belongs here too.
        const float near = planetController->Radius() / (1.0F + specific.width);
        float far = CalculateWorldVisibleDiagonal(PART_Z) / 2.0F /
                    std::cos(std::numbers::pi_v<float> / static_cast<float>(specific.n));
        if (!setting.isInverted)
        {
            far *= FAR_THRESHOLD_NOT_INVERTED_SAFETY_COEF;
        }
        // One ring per period for as long as a ring takes to cross, one just out and one more slot
        // that a cycle catches up on.
        streaming =
            static_cast<int>(std::ceil(std::max(far - near, 0.0F) / specific.speed / setting.period)) + 2;
    }
    // Rounded up because AddBatch takes whole batches. A distance of 12 at speed 2 with a period
    // of 1.5 needs 4 + 2 = 6 streaming rings, which in batches of 4 reserves 8.
    return waiting + batch * ((streaming + batch - 1) / batch);
}

// Only ever adds rings: a smaller count leaves the existing ones alone, and a negative count is
// taken as 0.
void CentralBackDecor::Reserve(int ringCount)
{
    const auto count = static_cast<std::size_t>(std::max(ringCount, 0));
    rings.reserve(count);
    activeParts.reserve(count);
    partsBufferQueue.reserve(count);
    emittanceTimes.reserve(EMISSION_SLOTS_CAPACITY);
    emittedData.reserve(EMISSION_SLOTS_CAPACITY);
    while (rings.size() < count)
    {
        CreateRing();
    }
}

// Makes a used decoration as good as new for another section. The style is kept by pointer, so it
// must outlive this dressing. The config and style are set first, since the sizes, batches and
// rings below are worked out from them.
void CentralBackDecor::Dress(int sectionIndex,
                             const Level::LevelSection::BackDecorationConfig* decorationConfig,
                             const Style& settingStyle, float delay, float duration)
{
    BeginDressing(sectionIndex, decorationConfig);
    style = &settingStyle;
    appearanceDelay = delay;
    appearanceDuration = duration;
    // At this scale the ring's outer edge lies on the planet's radius: radius 3 and width 0.5 give
    // 2, and 2 times 1.5 is 3 again.
    nearVisibilityScaleThreshold = planetController->Radius() / (1.0F + style->specific.width);
    newPartsBatchSize = BatchSize(*config);
    sectionDurationsInitialized = false;
    fullSectionDuration = 0.0F;
    sectionDuration = 0.0F;
    emittanceTimes.clear();
    emittedData.clear();
    // No cycle has emitted yet, so the catch-up for missed slots in PerformUpdate is skipped on
    // the first one.
    emitCycleIndex = -1;
    emitCounter = 0;
    currentPart = nullptr;
    currentCycle = 0;
    currentSectionProgress = 0.0F;
    activeParts.clear();
    partsBufferQueue.clear();
    // Frees all rings at once, since TakeRing hands them out from the front again; the lists that
    // pointed at them were cleared just before.
    ringsTaken = 0;
    for (const auto& ring : rings)
    {
        ring->object->SetActive(false);
    }
    const int batches =
        (std::max(0, INITIAL_BUFFERED_PARTS_COUNT - newPartsBatchSize) + newPartsBatchSize - 1) /
        newPartsBatchSize;
    // The first batch holds the reference ring, coloured and drawn as the first of every batch.
    for (int batch = 0; batch <= batches; ++batch)
    {
        AddBatch();
    }
    Owner().GetTransform().SetLocalPosition({0, 0, PART_Z});
    // Has to come before the static rings are placed, as PlaceRing reads the thresholds and the
    // span.
    ComputeScaleData();
    if (!IsStatic())
    {
        return;
    }
    // Static rings enter the active list in the order of their places and are not recycled, so a
    // ring's index there stays its index into staticParts in later updates.
    for (std::size_t i = 0; i < style->specific.staticParts->size(); ++i)
    {
        Emit(preDuration);
        Ring& ring = *activeParts.back();
        ring.part->StartAppearing(appearanceDelay, appearanceDuration);
        PlaceRing(ring, i);
    }
}

void CentralBackDecor::CreateRing()
{
    auto ring = std::make_unique<Ring>();
    ring->object = &Owner().CreateChild("Ring" + std::to_string(rings.size()));
    ring->renderer = &ring->object->AddComponent<Engine::MeshRenderer>();
    ring->part = std::make_unique<BackDecorationPart>(ring->renderer, resources.renderSettings,
                                                      Engine::Color{1, 1, 1, 1}, nullptr);
    ring->object->SetActive(false);
    // Each ring is held through its own pointer, so the raw pointers in the buffer and the active
    // list stay valid when this vector grows.
    rings.push_back(std::move(ring));
}

// Hands out the next free ring, building one only when all are taken. The index is the place
// within a batch and chooses material and colour; the resets clear what an earlier section left
// behind.
CentralBackDecor::Ring& CentralBackDecor::TakeRing(int index)
{
    if (ringsTaken == rings.size())
    {
        CreateRing();
    }
    Ring& ring = *rings[ringsTaken++];
    ring.renderer->SetMesh(style->ringMesh);
    ring.renderer->SetMaterial(GetMaterial(index));
    ring.part->Dress(GetColor(index), &config->colorGradient);
    // Streaming rings skip the fade-in, while Dress starts one for static rings.
    if (!IsStatic())
    {
        ring.part->ShowAtOnce();
    }
    ring.timeActivated = 0.0F;
    ring.cycleActivated = 0;
    ring.lastCycleUpdate = 0;
    ring.initialAngleDeg = 0.0F;
    ring.scale = 0.0F;
    ring.object->SetActive(false);
    return ring;
}

void CentralBackDecor::AddBatch()
{
    for (int i = 0; i < newPartsBatchSize; ++i)
    {
        partsBufferQueue.push_back(&TakeRing(i));
    }
}

// Runs once per dressing. A section of 10 seconds with a pre part of 2 leaves cycles of 8; with a
// period of 2 and a shift of 0.5, rings are due at 2.5, 4.5, 6.5 and 8.5.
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
    // Rounding lets a cycle be a little off a whole number of periods. A cycle of 7 with period 2
    // gives 4 slots; after a pre part of 2 the last falls at 8, before the end at 9, but a shift
    // of 1.5 would put it at 9.5 and fail.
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
    // A polygon's sides lie nearer its centre than its corners by the factor cos(pi / n). Dividing
    // by it makes the sides clear the corners of the view: half a diagonal of 10 needs 20 for a
    // triangle.
    float far = CalculateWorldVisibleDiagonal(PART_Z) / 2.0F /
                std::cos(std::numbers::pi_v<float> / static_cast<float>(style->specific.n));
    const float span = far - nearVisibilityScaleThreshold;
    // Progress is divided by this span, so a vanishing or negative one is replaced by 1. It is
    // taken before the coefficient below changes the far threshold.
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
    // During the reference section's own pre part the durations stay unread, and PlaceRing works
    // without them.
    if (!sectionDurationsInitialized && currentPart != nullptr &&
        !(currentPart->characteristic.sectionIndex == referenceSectionIndex &&
          currentPart->characteristic.verseIndex < 0))
    {
        InitializeSectionDurations();
    }
    // Comes after the durations are read, because it needs them to wrap the time into cycles.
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
        // Wraps the time since the verses began into whole cycles. With a pre part of 2, cycles of
        // 8, progress 9 and 4 seconds after the end, run is 11: one more cycle, and progress 5.
        const float run = currentSectionProgress - preDuration + afterEnd;
        const float cyclesOn = std::floor(run / sectionDuration);
        currentCycle += static_cast<int>(cyclesOn);
        currentSectionProgress = preDuration + (run - cyclesOn * sectionDuration);
        return;
    }
    currentSectionProgress += afterEnd;
}

// Takes the slot's due time, not the present one, so a ring emitted a little late is placed as if
// it had left on time. Rings come from the back of the buffer, so a fresh batch is used last index
// first.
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
    if (std::abs(style->specific.angleDif) > 0.0F)
    {
        emissionAngle = Library::Utils::MathUtils::NormalizeAngle(style->specific.angleDif *
                                                                  static_cast<float>(emitCounter));
        emitCounter = emitCounter >= EMIT_COUNTER_LIMIT ? 0 : emitCounter + 1;
    }
    ring->initialAngleDeg = style->specific.angle + emissionAngle;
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
    // Time since emission within the section, across its cycles. With cycles of 8 after a pre part
    // of 2, a ring emitted at 8.5 in cycle 0 has at 3 in cycle 1 an elapsed time of 8 + 3 - 8.5 =
    // 2.5.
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
        // In another section the cycle index no longer counts this section's cycles, so the last
        // one seen here is used. Emitted at 8.5 of 10 with one further cycle of 8, a ring has 1 +
        // 8 + 1.5 = 10.5 seconds behind it at progress 1.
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
    if (std::abs(style->specific.angleSpeed) > Library::Utils::MathUtils::ZERO_THRESHOLD)
    {
        // Whole turns are removed before multiplying, which keeps the angle small: at 90 degrees a
        // second a turn takes 4 seconds, so 9 seconds count as 1 and add 90 degrees.
        angle += style->specific.angleSpeed * std::fmod(elapsed, 360.0F / style->specific.angleSpeed);
    }
    ring.object->GetTransform().SetLocalRotation(Engine::Quaternion::AngleAxis(angle, VIEW_AXIS));
    // A static place is a share of the visible span: 0.25 with a near threshold of 2 and a span of
    // 12 gives scale 5, or 11 when inverted. For streaming rings the distance follows from time
    // alone.
    const float travelled = IsStatic() ? style->specific.staticParts->at(staticIndex) * scaleVisibilitySpan
                                       : style->specific.speed * elapsed;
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
    // A cancelled verse stops new rings, while those already out keep moving.
    const bool inReferenceVerse = currentPart != nullptr &&
                                  currentPart->characteristic.sectionIndex == referenceSectionIndex &&
                                  currentPart->characteristic.verseIndex >= 0 &&
                                  currentPart->type != ActivePartDescription::PartType::VerseCanceled;
    if (!IsStatic())
    {
        // Recycling comes before emission because a ring fresh from the buffer still carries an
        // old scale or 0, which could count as gone. PlaceRing gives it a proper scale later in
        // this same update.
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
                        // Emit has stamped the new cycle, but the slot belongs to the old one.
                        // With cycles of 8, a slot at 8.5 caught up at 2.1 then has 1.6 seconds
                        // behind it instead of a negative time.
                        activeParts.back()->cycleActivated = emitCycleIndex;
                    }
                }
                std::fill(emittedData.begin(), emittedData.end(), false);
                emitCycleIndex = cycle;
            }
            for (std::size_t k = 0; k < emittanceTimes.size(); ++k)
            {
                // Several slots can fall due in one update, for instance after a long frame; each
                // ring keeps its own due time, so they still come out spaced apart.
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
        // The part is given its progress across the view, 0 at the near threshold and 1 one span
        // further out, so inverted rings count downwards.
        ring.part->PerformUpdate((ring.scale - nearVisibilityScaleThreshold) / scaleVisibilitySpan,
                                 deltaTime);
    }
}

void CentralBackDecor::StartRemovalFromScene(float timeToRemove)
{
    // Only active rings need to fade, as those in the buffer are hidden.
    for (Ring* ring : activeParts)
    {
        ring->part->StartDisappearing(timeToRemove);
    }
}

// Reports the end as soon as one ring has finished or none is active; the rings were all told to
// disappear in one call with the same duration.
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
        // The ring's update stands left of the or, so it runs even when an earlier ring has
        // finished; the other way round, the remaining rings would be skipped.
        finished = ring.part->PerformDisappearingUpdate(
                       (ring.scale - nearVisibilityScaleThreshold) / scaleVisibilitySpan, deltaTime) ||
                   finished;
    }
    return finished;
}

} // namespace Korvale::Tavrine::Game::Scene::Environment
