/*
 * Turns level files in JSON into immutable definition and specification records. The resource
 * manager parses and keeps one JSON document per file; each load then creates a Resolution, which
 * merges an asset with its bases, reads the fields into a record and follows references from
 * definition to sections to verses. Field readers report a malformed value by its field path, and
 * the Resolution adds the file and the chain of references before throwing. The asset types must
 * be registered with the resource manager before the first load.
 */
#include "game/level/LevelAssetLoader.h"

#include "engine/resources/ContentJson.h"
#include "engine/resources/JsonNesting.h"
#include "engine/resources/ResourceManager.h"
#include "game/level/CircularBandsAudioVisualConfig.h"
#include "game/level/CircularQuadsAudioVisualConfig.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelSpecification.h"
#include "game/level/LevelValidationException.h"
#include "game/level/LevelVerse.h"

#include <algorithm>
#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

using Engine::ContentJson;
using Json = nlohmann::json;

// Used as a template argument: each kind gets its own document type, which is what the resource
// manager registers and loads by, and its own name and extension. A section and a verse with the
// same path therefore stay apart.
enum class AssetKind
{
    Definition,
    Specification,
    Section,
    Verse,
};

// What the resource manager keeps of a level asset: its JSON, not yet read into records, because
// reading follows references and so belongs on the calling thread. A file that cannot be parsed keeps
// why, so that the level's failure can say where the file breaks.
template <AssetKind KIND> struct LevelAssetDocument
{
    // Stays null when the text could not be parsed or was nested too deeply, so unreadable has to
    // be tested first.
    Json json;
    // Empty when the file was parsed; otherwise the reason that Follow puts into the failure.
    std::string unreadable;
};

// Declared without a body, so using a kind that has no entry below fails to compile.
template <AssetKind KIND> struct AssetKindInfo;
template <> struct AssetKindInfo<AssetKind::Definition>
{
    static constexpr const char* NAME = "level definition";
    static constexpr const char* EXTENSION = LevelAssetLoader::DEFINITION_EXTENSION;
};
template <> struct AssetKindInfo<AssetKind::Section>
{
    static constexpr const char* NAME = "level section";
    static constexpr const char* EXTENSION = LevelAssetLoader::SECTION_EXTENSION;
};
template <> struct AssetKindInfo<AssetKind::Specification>
{
    static constexpr const char* NAME = "level specification";
    static constexpr const char* EXTENSION = LevelAssetLoader::SPECIFICATION_EXTENSION;
};
template <> struct AssetKindInfo<AssetKind::Verse>
{
    static constexpr const char* NAME = "level verse";
    static constexpr const char* EXTENSION = LevelAssetLoader::VERSE_EXTENSION;
};

// The records that references name: sections and verses.
template <AssetKind KIND>
using RecordOf =
    std::shared_ptr<const std::conditional_t<KIND == AssetKind::Section, LevelSection, LevelVerse>>;

// The file name with its extension serves both in messages and as the key under which an asset
// counts as being read.
template <AssetKind KIND> std::string FileOf(const std::string& path)
{
    return path + AssetKindInfo<KIND>::EXTENSION;
}

// Appended rather than concatenated: g++ 12 warns falsely about `"'" + text` at -O3.
std::string Quoted(const std::string& text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

// The callback does not throw for malformed JSON but returns a document that carries the reason.
// Follow can then report that reason together with the references that led to the file, which the
// callback does not know.
template <AssetKind KIND> void RegisterKind(Engine::ResourceManager& resources)
{
    resources.RegisterType<LevelAssetDocument<KIND>>(
        AssetKindInfo<KIND>::NAME, {AssetKindInfo<KIND>::EXTENSION},
        [](const std::string& bytes)
        {
            auto document = std::make_shared<LevelAssetDocument<KIND>>();
            // Checked on the text: the parser, and every copy of the parsed value, recurse per level.
            if (Engine::JsonNesting::Exceeds(bytes, LevelAssetLoader::MAX_NESTING_DEPTH))
            {
                document->unreadable = "the file nests arrays and objects deeper than " +
                                       std::to_string(LevelAssetLoader::MAX_NESTING_DEPTH) + " levels";
                return std::shared_ptr<const LevelAssetDocument<KIND>>(std::move(document));
            }
            try
            {
                document->json = Json::parse(bytes);
            }
            catch (const Json::exception& failure)
            {
                // A syntax error or a number beyond a double; the library's own prefix
                // ("[json.exception.parse_error.101] ") says nothing to an author.
                const std::string what = failure.what();
                const auto prefixEnd = what.find("] ");
                document->unreadable = "the file is not valid JSON: " +
                                       (prefixEnd == std::string::npos ? what : what.substr(prefixEnd + 2));
            }
            return std::shared_ptr<const LevelAssetDocument<KIND>>(std::move(document));
        });
}

// --- Values -------------------------------------------------------------------------------------

template <class E> using EnumNames = std::initializer_list<std::pair<const char*, E>>;

// Compares the text letter for letter, so case matters, and returns at the first hit. The list of
// names grows during the search and is used only when nothing matches: for a direction of "Left"
// the problem reads: expected one of "Clockwise", "CounterClockwise", found "Left". A value that
// is not a string matches nothing and ends in the same failure, with the target unchanged.
template <class E> void ReadEnum(const Json& value, const std::string& path, E& target, EnumNames<E> names)
{
    std::string expected;
    for (const auto& [name, enumValue] : names)
    {
        if (value.is_string() && value.get_ref<const std::string&>() == name)
        {
            target = enumValue;
            return;
        }
        expected += (expected.empty() ? "" : ", ") + std::string("\"") + name + "\"";
    }
    throw ContentJson::FormatError(path, "expected one of " + expected + ", found " + value.dump());
}

// The overloads are declared ahead of the templates for lists and optionals. A template finds
// functions of an unnamed namespace only if they are declared before it, since argument-dependent
// lookup does not search there. A new record type that is used in a list or an optional therefore
// needs its declaration in this block.
void ReadValue(const Json& value, const std::string& path, bool& target);
void ReadValue(const Json& value, const std::string& path, int& target);
void ReadValue(const Json& value, const std::string& path, float& target);
void ReadValue(const Json& value, const std::string& path, double& target);
void ReadValue(const Json& value, const std::string& path, std::string& target);
void ReadValue(const Json& value, const std::string& path, Engine::Vector2& target);
void ReadValue(const Json& value, const std::string& path, Engine::Vector3& target);
void ReadValue(const Json& value, const std::string& path, Engine::Color& target);
void ReadValue(const Json& value, const std::string& path, Engine::Gradient& target);
void ReadValue(const Json& value, const std::string& path, Engine::AnimationCurve& target);
void ReadValue(const Json& value, const std::string& path, StaffData::Direction& target);
void ReadValue(const Json& value, const std::string& path, PulseConfig::LightRotationType& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::BackDecorationConfig::Type& target);
void ReadValue(const Json& value, const std::string& path, Library::Utils::SceneUtils::Anchor& target);
void ReadValue(const Json& value, const std::string& path, StaffData::Note& target);
void ReadValue(const Json& value, const std::string& path, StaffData& target);
void ReadValue(const Json& value, const std::string& path, MovingLayerConfig& target);
void ReadValue(const Json& value, const std::string& path, PulseConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::SideAppearanceConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::PrizesApearanceConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::AppearanceConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::UIApearanceConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::NoteTrailConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::TouchEffectConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::GizmoEffectsConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::SideEffectsConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::ParticleEffectConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::BackDecorationConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::EffectsConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::SideAudioVisualConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::AudioVisualConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSection::PrizesConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelDefinition::AppearanceConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelDefinition::LightConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelDefinition::MovingLayerFullConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelDefinition::AudioConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelDefinition::PrizesConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelDefinition::EvaluationConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSpecification::Requirements& target);
void ReadValue(const Json& value, const std::string& path, LevelSpecification::AppearanceConfig& target);
void ReadValue(const Json& value, const std::string& path, LevelSpecification::AudioConfig& target);

// Replaces the list as a whole: elements the target held before are dropped, and an empty array
// gives an empty list. Each element starts from its type's default and is read under its own path,
// so a failure points at the element.
template <class T> void ReadValue(const Json& value, const std::string& path, std::vector<T>& target)
{
    ContentJson::RequireArray(value, path);
    target.clear();
    target.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        ReadValue(value[i], ContentJson::Element(path, i), target[i]);
    }
}

// Runs only when the field is present, so an optional record stays as it was when the field is
// left out, while an empty object gives a record of defaults.
template <class T> void ReadValue(const Json& value, const std::string& path, std::optional<T>& target)
{
    // Assigned rather than emplaced: clang decides too early that a record nested in a class is not
    // default-constructible when the class holds an optional of it.
    target = T{};
    ReadValue(value, path, *target);
}

// The fields of one object of the format. Every field may be left out (or be null) and then keeps
// the record's default; a field the record does not have is refused by Finish, so that a misspelt
// name never passes silently.
class Fields
{
public:
    // The order of the members matters: object is initialised first, while objectPath is still
    // intact, and only then is the text moved into path. The JSON is held by reference and has to
    // outlive this object.
    Fields(const Json& value, std::string objectPath)
        : object(ContentJson::RequireObject(value, objectPath))
        , path(std::move(objectPath))
    {
    }

    // Notes the name even when the field is absent, which is how Finish learns what the format
    // allows. Names are kept as views, so callers must pass text that outlives this object; the
    // callers here pass literals.
    const Json* Find(std::string_view name)
    {
        known.push_back(name);
        const auto found = object.find(name);
        return found == object.end() || found->is_null() ? nullptr : &*found;
    }

    std::string PathOf(std::string_view name) const { return ContentJson::Member(path, name); }

    // The overload of ReadValue is picked by the type of the target, so the type of a record's
    // member decides which JSON is accepted for it.
    template <class T> void Get(std::string_view name, T& target)
    {
        if (const Json* value = Find(name))
        {
            ReadValue(*value, PathOf(name), target);
        }
    }

    // An object of the format's own, kept as its compact JSON text for the part of the game that
    // reads it.
    void GetJsonText(std::string_view name, std::string& target)
    {
        if (const Json* value = Find(name))
        {
            // Only the outer shape is checked: names inside this nested object are not compared
            // with anything here, because Finish looks at the field names of its own object alone.
            target = ContentJson::RequireObject(*value, PathOf(name)).dump();
        }
    }

    // Has to be the last call on an object: a field asked for after it would already have been
    // refused as unknown. Only names are compared; the values were checked when they were read.
    void Finish() const
    {
        for (const auto& field : object.items())
        {
            if (std::find(known.begin(), known.end(), field.key()) == known.end())
            {
                throw ContentJson::FormatError(PathOf(field.key()), "unknown field");
            }
        }
    }

private:
    const Json& object;
    std::string path;
    std::vector<std::string_view> known;
};

// The shared frame of the record readers: it requires an object, lets fill ask for the fields,
// then refuses whatever fill did not ask for. A field added to a record must be added to its fill
// function too, or files that use it are refused. The target is written in place, so after a
// failure it may be partly filled.
template <class Record, class Fill>
void ReadRecord(const Json& value, const std::string& path, Record& target, Fill fill)
{
    Fields fields(value, path);
    fill(fields, target);
    fields.Finish();
}

// The readers of plain values leave the checks to ContentJson and pass the path along, so a
// failure can name the field.
void ReadValue(const Json& value, const std::string& path, bool& target)
{
    target = ContentJson::ReadBool(value, path);
}

void ReadValue(const Json& value, const std::string& path, int& target)
{
    target = ContentJson::ReadInt(value, path);
}

void ReadValue(const Json& value, const std::string& path, float& target)
{
    target = ContentJson::ReadFloat(value, path);
}

void ReadValue(const Json& value, const std::string& path, double& target)
{
    target = ContentJson::ReadDouble(value, path);
}

void ReadValue(const Json& value, const std::string& path, std::string& target)
{
    target = ContentJson::ReadString(value, path);
}

void ReadValue(const Json& value, const std::string& path, Engine::Vector2& target)
{
    target = ContentJson::ReadVector2(value, path);
}

void ReadValue(const Json& value, const std::string& path, Engine::Vector3& target)
{
    target = ContentJson::ReadVector3(value, path);
}

void ReadValue(const Json& value, const std::string& path, Engine::Color& target)
{
    target = ContentJson::ReadColor(value, path);
}

void ReadValue(const Json& value, const std::string& path, Engine::Gradient& target)
{
    target = ContentJson::ReadGradient(value, path);
}

void ReadValue(const Json& value, const std::string& path, Engine::AnimationCurve& target)
{
    target = ContentJson::ReadAnimationCurve(value, path);
}

void ReadValue(const Json& value, const std::string& path, StaffData::Direction& target)
{
    using D = StaffData::Direction;
    // A new direction needs an entry here as well as in the enum; until then files cannot name it.
    ReadEnum(value, path, target, {{"Clockwise", D::Clockwise}, {"CounterClockwise", D::CounterClockwise}});
}

void ReadValue(const Json& value, const std::string& path, PulseConfig::LightRotationType& target)
{
    using R = PulseConfig::LightRotationType;
    ReadEnum(value, path, target,
             {{"Tick", R::Tick}, {"Clockwise", R::Clockwise}, {"CounterClockwise", R::CounterClockwise}});
}

void ReadValue(const Json& value, const std::string& path, LevelSection::BackDecorationConfig::Type& target)
{
    using T = LevelSection::BackDecorationConfig::Type;
    ReadEnum(value, path, target, {{"Screw", T::Screw}, {"Central", T::Central}});
}

void ReadValue(const Json& value, const std::string& path, Library::Utils::SceneUtils::Anchor& target)
{
    using A = Library::Utils::SceneUtils::Anchor;
    ReadEnum(value, path, target,
             {{"Top", A::Top},
              {"Left", A::Left},
              {"Right", A::Right},
              {"Bottom", A::Bottom},
              {"Center", A::Center},
              {"FillProp", A::FillProp}});
}

void ReadValue(const Json& value, const std::string& path, StaffData::Note& target)
{
    // A note object that gives only duration changes that member and leaves the other three at
    // their defaults. The same holds for the other readers built on ReadRecord.
    ReadRecord(value, path, target,
               [](Fields& f, StaffData::Note& note)
               {
                   f.Get("position", note.position);
                   f.Get("duration", note.duration);
                   f.Get("invertedDirection", note.invertedDirection);
                   f.Get("isBrief", note.isBrief);
               });
}

void ReadValue(const Json& value, const std::string& path, StaffData& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, StaffData& staff)
               {
                   f.Get("direction", staff.direction);
                   f.Get("beatsPerCycle", staff.beatsPerCycle);
                   f.Get("bpm", staff.bpm);
                   // Read through the list template, so each note is an object of its own with its
                   // own check for unknown fields.
                   f.Get("notes", staff.notes);
                   f.Get("audioTrackResource", staff.audioTrackResource);
               });
}

void ReadValue(const Json& value, const std::string& path, MovingLayerConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, MovingLayerConfig& layer)
               {
                   f.Get("color", layer.color);
                   f.Get("velocity", layer.velocity);
                   f.Get("tiling", layer.tiling);
               });
}

void ReadValue(const Json& value, const std::string& path, PulseConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, PulseConfig& pulse)
               {
                   // Names are matched letter for letter, so files must write
                   // lightInensityPulsePeriod just as it stands here; a different spelling is
                   // refused as an unknown field. Changing one of these literals changes the file
                   // format.
                   f.Get("lightInensityPulsePeriod", pulse.lightInensityPulsePeriod);
                   f.Get("lightIntensityInitial", pulse.lightIntensityInitial);
                   f.Get("lightIntensityPulse", pulse.lightIntensityPulse);
                   f.Get("lightRotationType", pulse.lightRotationType);
                   f.Get("lightRotationPulsePeriod", pulse.lightRotationPulsePeriod);
                   f.Get("lightRotationInitial", pulse.lightRotationInitial);
                   f.Get("lightRotationPulse", pulse.lightRotationPulse);
                   f.Get("lightColorPulsePeriod", pulse.lightColorPulsePeriod);
                   f.Get("lightColorLow", pulse.lightColorLow);
                   f.Get("lightColorHigh", pulse.lightColorHigh);
                   f.Get("ambientLightColorPulsePeriod", pulse.ambientLightColorPulsePeriod);
                   f.Get("ambientLightColorLow", pulse.ambientLightColorLow);
                   f.Get("ambientLightColorHigh", pulse.ambientLightColorHigh);
                   f.Get("cameraPulsePeriod", pulse.cameraPulsePeriod);
                   f.Get("cameraZPulse", pulse.cameraZPulse);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSection::SideAppearanceConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSection::SideAppearanceConfig& side)
               {
                   f.Get("noteColor", side.noteColor);
                   f.Get("noteFadeColor", side.noteFadeColor);
                   f.Get("noteOutlineColor", side.noteOutlineColor);
                   f.Get("noteOutlineFadeColor", side.noteOutlineFadeColor);
                   f.Get("noteGlowColor", side.noteGlowColor);
                   f.Get("noteGlowFadeColor", side.noteGlowFadeColor);
                   f.Get("noteGlowZDistance", side.noteGlowZDistance);
                   f.Get("noteOutlineWidth", side.noteOutlineWidth);
                   f.Get("powerNoteColorCoef", side.powerNoteColorCoef);
                   f.Get("powerNoteOutlineColor", side.powerNoteOutlineColor);
                   f.Get("powerNoteOutlineFadeColor", side.powerNoteOutlineFadeColor);
                   f.Get("powerNoteOutlineWidth", side.powerNoteOutlineWidth);
                   f.Get("gizmoColor", side.gizmoColor);
                   f.Get("gizmoDisabledColor", side.gizmoDisabledColor);
                   f.Get("gizmoHighlightedColor", side.gizmoHighlightedColor);
                   f.Get("gizmoOutlineColor", side.gizmoOutlineColor);
                   f.Get("gizmoOutlineWidth", side.gizmoOutlineWidth);
                   f.Get("gizmoGlowColor", side.gizmoGlowColor);
                   f.Get("gizmoGlowDisabledColor", side.gizmoGlowDisabledColor);
                   f.Get("gizmoGlowHighlightedColor", side.gizmoGlowHighlightedColor);
                   f.Get("gizmoGlowZDistance", side.gizmoGlowZDistance);
                   f.Get("backGradColor", side.backGradColor);
                   f.Get("backGradActiveColor", side.backGradActiveColor);
                   f.Get("torchColor", side.torchColor);
                   f.Get("torchMatchColor", side.torchMatchColor);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSection::PrizesApearanceConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSection::PrizesApearanceConfig& prizes)
               {
                   f.Get("diamondColor", prizes.diamondColor);
                   f.Get("diamondGlowColor", prizes.diamondGlowColor);
                   f.Get("diamondRingColor", prizes.diamondRingColor);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSection::AppearanceConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSection::AppearanceConfig& appearance)
               {
                   // Both sides accept the same field names but are read separately: nothing set
                   // for the left is taken over for the right.
                   f.Get("leftAppearanceConfig", appearance.leftAppearanceConfig);
                   f.Get("rightAppearanceConfig", appearance.rightAppearanceConfig);
                   f.Get("prizesApearanceConfig", appearance.prizesApearanceConfig);
                   f.Get("planetColor", appearance.planetColor);
                   f.Get("backgroundColor", appearance.backgroundColor);
                   f.Get("backgroundGradColor", appearance.backgroundGradColor);
                   f.Get("outlineColor", appearance.outlineColor);
                   f.Get("planetOutlineWidth", appearance.planetOutlineWidth);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSection::UIApearanceConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSection::UIApearanceConfig& ui)
               {
                   f.Get("progressBaseColor", ui.progressBaseColor);
                   f.Get("progressLeftMatchColor", ui.progressLeftMatchColor);
                   f.Get("progressRightMatchColor", ui.progressRightMatchColor);
                   f.Get("progressCursorColor", ui.progressCursorColor);
                   f.Get("energyBarBackColor", ui.energyBarBackColor);
                   f.Get("energyBarBorderColor", ui.energyBarBorderColor);
                   f.Get("energyColor", ui.energyColor);
                   f.Get("foreTextColor", ui.foreTextColor);
                   f.Get("sideForeColor", ui.sideForeColor);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSection::NoteTrailConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSection::NoteTrailConfig& trail)
               {
                   f.Get("jumpTrailDuration", trail.jumpTrailDuration);
                   f.Get("jumpTrailGradient", trail.jumpTrailGradient);
                   f.Get("matchedJumpTrailDuration", trail.matchedJumpTrailDuration);
                   f.Get("matchedJumpTrailGradient", trail.matchedJumpTrailGradient);
                   f.Get("explodeTrailDuration", trail.explodeTrailDuration);
                   f.Get("explodeTrailGradient", trail.explodeTrailGradient);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSection::TouchEffectConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSection::TouchEffectConfig& touch) { f.Get("color", touch.color); });
}

void ReadValue(const Json& value, const std::string& path, LevelSection::GizmoEffectsConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSection::GizmoEffectsConfig& gizmo)
               { f.Get("sparksColor", gizmo.sparksColor); });
}

void ReadValue(const Json& value, const std::string& path, LevelSection::SideEffectsConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSection::SideEffectsConfig& side)
               {
                   f.Get("noteTrailConfig", side.noteTrailConfig);
                   f.Get("touchEffectConfig", side.touchEffectConfig);
                   f.Get("gizmoEffectsConfig", side.gizmoEffectsConfig);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSection::ParticleEffectConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSection::ParticleEffectConfig& effect)
               {
                   f.Get("particleStartColor", effect.particleStartColor);
                   f.Get("emittingIntensity", effect.emittingIntensity);
                   // A string that holds JSON is refused here: the file has to give a nested
                   // object, which then becomes the text.
                   f.GetJsonText("effectSpecificJson", effect.effectSpecificJson);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSection::BackDecorationConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSection::BackDecorationConfig& decoration)
               {
                   f.Get("type", decoration.type);
                   // The type read above does not influence this step: whichever type is named,
                   // the object is passed on as text.
                   f.GetJsonText("specificJson", decoration.specificJson);
                   f.Get("materials", decoration.materials);
                   f.Get("startVertexColor", decoration.startVertexColor);
                   f.Get("endVertexColor", decoration.endVertexColor);
                   f.Get("colors", decoration.colors);
                   f.Get("period", decoration.period);
                   f.Get("timeShift", decoration.timeShift);
                   f.Get("isInverted", decoration.isInverted);
                   f.Get("colorGradient", decoration.colorGradient);
                   f.Get("geometryColorGradient", decoration.geometryColorGradient);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSection::EffectsConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSection::EffectsConfig& effects)
               {
                   f.Get("movingLayersConfig", effects.movingLayersConfig);
                   f.Get("particleEffectsConfig", effects.particleEffectsConfig);
                   f.Get("backDecorationsConfig", effects.backDecorationsConfig);
                   f.Get("leftEffectsConfig", effects.leftEffectsConfig);
                   f.Get("rightEffectsConfig", effects.rightEffectsConfig);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSection::SideAudioVisualConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSection::SideAudioVisualConfig& side)
               {
                   f.Get("impulseCurve", side.impulseCurve);
                   f.Get("impulseOverTime", side.impulseOverTime);
                   f.Get("impulseLength", side.impulseLength);
                   f.Get("noiseAddInterval", side.noiseAddInterval);
                   f.Get("noiseAddProb", side.noiseAddProb);
                   f.Get("noiseAbsMaxAdd", side.noiseAbsMaxAdd);
                   f.Get("noiseMax", side.noiseMax);
                   f.Get("noiseMin", side.noiseMin);
                   f.Get("startColor", side.startColor);
                   f.Get("endColor", side.endColor);
                   f.Get("colorChangeRelativeStart", side.colorChangeRelativeStart);
                   f.Get("colorChangeRelativeEnd", side.colorChangeRelativeEnd);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSection::AudioVisualConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSection::AudioVisualConfig& audioVisual)
               {
                   f.Get("leftAudioVisualConfig", audioVisual.leftAudioVisualConfig);
                   f.Get("rightAudioVisualConfig", audioVisual.rightAudioVisualConfig);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSection::PrizesConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSection::PrizesConfig& prizes)
               { f.Get("diamondsPulsePeriod", prizes.diamondsPulsePeriod); });
}

void ReadValue(const Json& value, const std::string& path, LevelDefinition::AppearanceConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelDefinition::AppearanceConfig& appearance)
               {
                   f.Get("backgroundMaterial", appearance.backgroundMaterial);
                   f.Get("planetCrustMaterial", appearance.planetCrustMaterial);
                   f.Get("gizmoMaterial", appearance.gizmoMaterial);
                   f.Get("backGradientAnchor", appearance.backGradientAnchor);
                   f.Get("backGradientScaleRatio", appearance.backGradientScaleRatio);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelDefinition::LightConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelDefinition::LightConfig& light)
               {
                   f.Get("defaultRotation", light.defaultRotation);
                   f.Get("defaultIntensity", light.defaultIntensity);
                   f.Get("defaultColor", light.defaultColor);
                   f.Get("defaultAmbientColor", light.defaultAmbientColor);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelDefinition::MovingLayerFullConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelDefinition::MovingLayerFullConfig& layer)
               {
                   // These four names are all that the object may hold, so a color, velocity or
                   // tiling written directly beside material is refused.
                   f.Get("basicConfig", layer.basicConfig);
                   f.Get("material", layer.material);
                   f.Get("distanceFromCamera", layer.distanceFromCamera);
                   f.Get("materialRenderQueue", layer.materialRenderQueue);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelDefinition::AudioConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelDefinition::AudioConfig& audio)
               {
                   f.Get("noteLeftFailClip", audio.noteLeftFailClip);
                   f.Get("noteRightFailClip", audio.noteRightFailClip);
                   f.Get("winBackClip", audio.winBackClip);
                   f.Get("lossBackClip", audio.lossBackClip);
                   f.Get("rewardGainClip", audio.rewardGainClip);
                   f.Get("diamondAppearanceAudioClip", audio.diamondAppearanceAudioClip);
                   f.Get("diamondCollectAudioClip", audio.diamondCollectAudioClip);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelDefinition::PrizesConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelDefinition::PrizesConfig& prizes)
               {
                   f.Get("diamondEmissionProb", prizes.diamondEmissionProb);
                   f.Get("maxDiamondsEmitted", prizes.maxDiamondsEmitted);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelDefinition::EvaluationConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelDefinition::EvaluationConfig& evaluation)
               {
                   // The costs and thresholds are read one by one; this reader does not compare
                   // them with each other.
                   f.Get("shortNoteFailCost", evaluation.shortNoteFailCost);
                   f.Get("longNoteBarFailCost", evaluation.longNoteBarFailCost);
                   f.Get("twoStarsMaxFail", evaluation.twoStarsMaxFail);
                   f.Get("threeStarsMaxFail", evaluation.threeStarsMaxFail);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSpecification::Requirements& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSpecification::Requirements& requirements)
               {
                   f.Get("starsCount", requirements.starsCount);
                   f.Get("badgesCount", requirements.badgesCount);
                   f.Get("diamondsCount", requirements.diamondsCount);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSpecification::AppearanceConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSpecification::AppearanceConfig& appearance)
               {
                   // A specification that sets only panelColor leaves the other fields at the
                   // record's defaults, or at its base's values when it names a base.
                   f.Get("panelColor", appearance.panelColor);
                   f.Get("panelHorizontalColor", appearance.panelHorizontalColor);
                   f.Get("panelHorizontalShadowColor", appearance.panelHorizontalShadowColor);
                   f.Get("foregroundUIColor", appearance.foregroundUIColor);
                   f.Get("strokeUIColor", appearance.strokeUIColor);
                   f.Get("shadowUIColor", appearance.shadowUIColor);
                   f.Get("disabledColor", appearance.disabledColor);
                   f.Get("textColor", appearance.textColor);
                   f.Get("rewardsColor", appearance.rewardsColor);
                   f.Get("prizesColor", appearance.prizesColor);
                   f.Get("rewardRingColor", appearance.rewardRingColor);
                   f.Get("rewardSparksColor", appearance.rewardSparksColor);
                   f.Get("rewardGlowColor", appearance.rewardGlowColor);
                   f.Get("menuBackColor", appearance.menuBackColor);
                   f.Get("menuBackGradientColor", appearance.menuBackGradientColor);
                   f.Get("menuNoteColor", appearance.menuNoteColor);
                   f.Get("menuNoteStrokeColor", appearance.menuNoteStrokeColor);
                   f.Get("rootForegroundUIColor", appearance.rootForegroundUIColor);
                   f.Get("rootStrokeUIColor", appearance.rootStrokeUIColor);
                   f.Get("rootButtonColor", appearance.rootButtonColor);
                   f.Get("titleForegroundUIColor", appearance.titleForegroundUIColor);
                   f.Get("titleStrokeUIColor", appearance.titleStrokeUIColor);
               });
}

void ReadValue(const Json& value, const std::string& path, LevelSpecification::AudioConfig& target)
{
    ReadRecord(value, path, target,
               [](Fields& f, LevelSpecification::AudioConfig& audio)
               {
                   f.Get("demoTrackLoopRes", audio.demoTrackLoopRes);
                   f.Get("pulsePeriod", audio.pulsePeriod);
                   f.Get("scalePulseCurve", audio.scalePulseCurve);
               });
}

// The type field decides both the class that is created and the fields the object may hold.
// Type-specific names are asked for only in their own case, so quadHeight in an object of type
// CircularBands is refused by Finish as unknown.
std::shared_ptr<const AudioVisualBaseConfig> ReadAudioVisConfig(const Json& value, const std::string& path)
{
    enum class Type
    {
        Base,
        Circular,
        CircularBands,
        CircularQuads,
    };
    Fields f(value, path);
    // An object without a type gives the plain base configuration, which accepts only the shared
    // fields.
    Type type = Type::Base;
    if (const Json* typeName = f.Find("type"))
    {
        ReadEnum(*typeName, f.PathOf("type"), type,
                 {{"Base", Type::Base},
                  {"Circular", Type::Circular},
                  {"CircularBands", Type::CircularBands},
                  {"CircularQuads", Type::CircularQuads}});
    }
    std::shared_ptr<AudioVisualBaseConfig> config;
    CircularAudioVisualConfig* circular = nullptr;
    switch (type)
    {
    case Type::Base:
        config = std::make_shared<AudioVisualBaseConfig>();
        break;
    case Type::Circular:
        config = std::make_shared<CircularAudioVisualConfig>();
        break;
    case Type::CircularBands:
    {
        auto bands = std::make_shared<CircularBandsAudioVisualConfig>();
        // Read while the concrete type is still at hand; through config, a pointer to the base
        // class, these members are out of reach.
        f.Get("maxLenght", bands->maxLenght);
        f.Get("initPartLength", bands->initPartLength);
        f.Get("gradientPartMaterial", bands->gradientPartMaterial);
        config = bands;
        break;
    }
    case Type::CircularQuads:
    {
        auto quads = std::make_shared<CircularQuadsAudioVisualConfig>();
        f.Get("circularMax", quads->circularMax);
        f.Get("quadHeight", quads->quadHeight);
        f.Get("quadRadialSpacing", quads->quadRadialSpacing);
        f.Get("startGradient", quads->startGradient);
        config = quads;
        break;
    }
    }
    // Succeeds for the three circular types and gives null for the base type, so angleFillRatio
    // and partMaterial are accepted for the former and refused for the latter.
    circular = dynamic_cast<CircularAudioVisualConfig*>(config.get());
    if (circular != nullptr)
    {
        f.Get("angleFillRatio", circular->angleFillRatio);
        f.Get("partMaterial", circular->partMaterial);
    }
    f.Get("audioVisualTemplate", config->audioVisualTemplate);
    f.Get("freqBandsCount", config->freqBandsCount);
    // Read through ReadEnum directly, since no ReadValue overload takes this enum. Without the
    // field the default FFT stays.
    if (const Json* provider = f.Find("spectrumProvider"))
    {
        ReadEnum(*provider, f.PathOf("spectrumProvider"), config->spectrumProvider,
                 {{"FFT", AudioVisualBaseConfig::SpectrumProvider::FFT},
                  {"Artif", AudioVisualBaseConfig::SpectrumProvider::Artif}});
    }
    // Comes after the type-specific, circular and shared fields have been asked for; any earlier,
    // and valid names would be refused.
    f.Finish();
    return config;
}

// --- References ---------------------------------------------------------------------------------

// One load of a level: follows references on this thread, shares one record per path, and turns the
// first malformed value into a failure that names the file, the field and the way there.
class Resolution
{
public:
    explicit Resolution(Engine::ResourceManager& resourceManager)
        : resources(resourceManager)
    {
    }

    // Returns null only when no definition file can be found at the path, so a caller can tell a
    // missing level from a broken one: once the file is found, a failure to read it is thrown. The
    // path is resolved here first because Follow would throw for a missing file.
    std::shared_ptr<const LevelDefinition> Definition(const std::string& path)
    {
        std::string reason;
        if (!resources.Resolve(path, {LevelAssetLoader::DEFINITION_EXTENSION}, reason))
        {
            return nullptr;
        }
        // Begins before Follow and lasts until the return, so the definition counts as being read
        // while its sections and verses are.
        const Visit visit(*this, Key<AssetKind::Definition>(path), nullptr);
        const Document document = Follow<AssetKind::Definition>(path, nullptr);
        auto level = std::make_shared<LevelDefinition>();
        level->assetFile = document.file;
        // A malformed field of the definition itself is reported here. One in a section or verse
        // has already been turned into the final failure by that asset's own InFile, so the
        // definition is not blamed for it.
        InFile(document,
               [&]
               {
                   Fields f(document.json, "");
                   // Walked by hand rather than through the list template, because each element is
                   // a path to follow and needs the document it came from. The order of the array
                   // is kept, and a path listed twice puts the same shared record in twice.
                   if (const Json* sectionList = f.Find("levelSections"))
                   {
                       const std::string sectionsPath = f.PathOf("levelSections");
                       ContentJson::RequireArray(*sectionList, sectionsPath);
                       for (std::size_t i = 0; i < sectionList->size(); ++i)
                       {
                           level->levelSections.push_back(Reference<AssetKind::Section>(
                               (*sectionList)[i], ContentJson::Element(sectionsPath, i), document));
                       }
                   }
                   f.Get("appearanceConfig", level->appearanceConfig);
                   f.Get("lightConfig", level->lightConfig);
                   f.Get("particleEffects", level->particleEffects);
                   f.Get("movingLayersConfig", level->movingLayersConfig);
                   if (const Json* audioVisual = f.Find("audioVisConfig"))
                   {
                       level->audioVisConfig = ReadAudioVisConfig(*audioVisual, f.PathOf("audioVisConfig"));
                   }
                   f.Get("prizesConfig", level->prizesConfig);
                   f.Get("audioConfig", level->audioConfig);
                   f.Get("evaluationConfig", level->evaluationConfig);
                   f.Get("postTrackResource", level->postTrackResource);
                   f.Finish();
               });
        return level;
    }

    // Works like Definition, but a specification refers to no other records; the only further
    // files it can lead to are its bases.
    std::shared_ptr<const LevelSpecification> Specification(const std::string& path)
    {
        std::string reason;
        if (!resources.Resolve(path, {LevelAssetLoader::SPECIFICATION_EXTENSION}, reason))
        {
            return nullptr;
        }
        const Visit visit(*this, Key<AssetKind::Specification>(path), nullptr);
        const Document document = Follow<AssetKind::Specification>(path, nullptr);
        auto specification = std::make_shared<LevelSpecification>();
        specification->assetFile = document.file;
        InFile(document,
               [&]
               {
                   Fields f(document.json, "");
                   f.Get("requirements", specification->requirements);
                   f.Get("appearanceConfig", specification->appearanceConfig);
                   f.Get("audioConfig", specification->audioConfig);
                   f.Finish();
               });
        return specification;
    }

private:
    // An asset's JSON with its bases merged in, and the files it came from.
    struct Document
    {
        Json json;
        // Text for messages, already quoted. With a base it names both files, because after the
        // merge it is no longer known which of them supplied a field.
        std::string files;
        // The asset's own file, without its bases, as its record names it.
        std::string file;
    };
    // The field of an asset that names another asset.
    struct Referrer
    {
        // Copied from the naming document, so it includes that document's bases when the reference
        // was read from a merged one.
        std::string files;
        std::string field;
    };

    // Marks an asset as being read, with the field that led there, for as long as it is read: the
    // way there goes into a failure's message, and an asset met again on its own way is a cycle.
    class Visit
    {
    public:
        // The search for a cycle comes before anything is pushed. If it throws, the destructor
        // does not run, so entries pushed earlier would stay on the stacks.
        Visit(Resolution& owner, std::string key, const Referrer* referrer)
            : resolution(owner)
            , withReferrer(referrer != nullptr)
        {
            auto& inProgress = resolution.inProgress;
            // Keys carry the extension, so a section and a verse that share a path are not taken
            // for the same asset.
            const auto cycleStart = std::find(inProgress.begin(), inProgress.end(), key);
            if (cycleStart != inProgress.end())
            {
                std::string cycle;
                // If a definition led to section A, A to its base B, and B names A again, the loop
                // starts at A, not at the definition. Leaving out the extensions, the text reads
                // 'A' -> 'B' -> 'A'.
                for (auto entry = cycleStart; entry != inProgress.end(); ++entry)
                {
                    cycle += Quoted(*entry) + " -> ";
                }
                // The referrer needs no null check: a visit without one is the first of a new
                // Resolution, when nothing is in progress and no cycle can be found. It has not
                // been pushed yet, so the full stack is given as the way there.
                resolution.Fail(referrer->files, referrer->field,
                                "the references go round in a cycle: " + cycle + Quoted(key),
                                resolution.referrers.size());
            }
            inProgress.push_back(std::move(key));
            if (withReferrer)
            {
                resolution.referrers.push_back(*referrer);
            }
        }
        // Visits are local objects and end in reverse order, so the last entry is this visit's
        // own.
        ~Visit()
        {
            resolution.inProgress.pop_back();
            if (withReferrer)
            {
                resolution.referrers.pop_back();
            }
        }
        // A copy would pop the entries a second time.
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;

    private:
        Resolution& resolution;
        // The asset the caller asked for has no referrer, so the two stacks differ in length by
        // one, and the destructor must know whether there is a referrer to pop.
        bool withReferrer;
    };

    template <AssetKind KIND> static std::string Key(const std::string& path) { return FileOf<KIND>(path); }

    // Names the first `frames` referrers, innermost first, as the way to the file at fault.
    [[noreturn]] void Fail(const std::string& files, const std::string& field, const std::string& problem,
                           std::size_t frames) const
    {
        std::string message = "Unable to read the level asset " + files + ": ";
        if (!field.empty())
        {
            message += field + ": ";
        }
        message += problem;
        // With two frames the loop writes the innermost referrer after the opening bracket and the
        // outer one after a comma, and the closing bracket follows. With no frames the message
        // ends in a plain full stop.
        for (std::size_t i = frames; i > 0; --i)
        {
            const Referrer& referrer = referrers[i - 1];
            message += (i == frames ? " (reached through " : ", ") + referrer.field + " of " + referrer.files;
        }
        message += frames == 0 ? "." : ").";
        throw LevelValidationException(message);
    }

    // Converts only format errors, which know the field but not the file. The document's own visit
    // is still running when this is called, so its referrer is already on the stack and the whole
    // stack is the way to it.
    template <class Read> void InFile(const Document& document, Read read) const
    {
        try
        {
            read();
        }
        catch (const ContentJson::FormatError& failure)
        {
            Fail(document.files, failure.FieldPath(), failure.Problem(), referrers.size());
        }
    }

    // The asset at the path with its bases merged in. Its visit has begun; a missing asset fails at
    // the field of the referrer, whose own way is one frame shorter.
    template <AssetKind KIND> Document Follow(const std::string& path, const Referrer* referrer)
    {
        const std::string quoted = Quoted(FileOf<KIND>(path));
        const auto loaded = resources.Load<LevelAssetDocument<KIND>>(path);
        if (!loaded)
        {
            // Load tells only that there is no document, so the path is resolved again for the
            // message: a file that is found but did not load cannot be read, and otherwise reason
            // says why nothing was found.
            std::string reason;
            const bool exists = resources.Resolve(path, {AssetKindInfo<KIND>::EXTENSION}, reason).has_value();
            const std::string problem = "there is no " + std::string(AssetKindInfo<KIND>::NAME) + " '" +
                                        path + "' (" + (exists ? "the file cannot be read" : reason) + ")";
            // The asset the caller asked for has no field to blame, so the file itself is named.
            if (referrer == nullptr)
            {
                Fail(quoted, "", problem, referrers.size());
            }
            // The fault lies with the field that names the missing asset, so the message opens
            // with the referrer, and the topmost frame is left out to avoid naming it twice. For a
            // definition that lists a missing section the stack holds one referrer, 0 frames
            // remain, and no way there is added.
            Fail(referrer->files, referrer->field, problem, referrers.size() - 1);
        }
        if (!loaded->unreadable.empty())
        {
            // Here the file itself is at fault, so it opens the message and the full stack follows
            // as the way to it.
            Fail(quoted, "", loaded->unreadable, referrers.size());
        }

        // The JSON is copied, because the loaded document is shared and constant, while the steps
        // below erase a field and merge into this one.
        Document document{loaded->json, quoted, FileOf<KIND>(path)};
        // Checked before the merge: merge_patch starts afresh from an empty object when its target
        // is not an object, so a base holding, say, an array would vanish without a failure.
        InFile(document, [&] { ContentJson::RequireObject(document.json, ""); });
        const auto base = document.json.find("base");
        if (base == document.json.end() || base->is_null())
        {
            return document;
        }
        std::string basePath;
        InFile(document, [&] { basePath = ContentJson::ReadString(*base, "base"); });
        // Has to follow the reading of basePath, since erasing invalidates the iterator. If the
        // field stayed, the merge would carry it into the result and the record's reader would
        // refuse it as unknown.
        document.json.erase("base");

        const Referrer baseReferrer{quoted, "base"};
        // The visit lasts while the chain of bases is followed, so a base that leads back to an
        // asset being read is reported as a cycle instead of recursing without end.
        const Visit visit(*this, Key<KIND>(basePath), &baseReferrer);
        // The recursion returns the base with its own bases already merged, so in a chain of three
        // files the values nearest to the asset win.
        Document merged = Follow<KIND>(basePath, &baseReferrer);
        // A JSON merge patch: objects are merged field by field, arrays and plain values replace
        // the base's, and null removes the base's field, so that the record's default applies.
        // With timeShift 1 and briefShift 2 in the base and timeShift 3 in the asset, the result
        // has timeShift 3 and briefShift 2. A list of verses given in the asset replaces the
        // base's list as a whole.
        merged.json.merge_patch(document.json);
        // Nests with the chain: three files give 'first' (with its base 'second' (with its base
        // 'third')).
        merged.files = quoted + " (with its base " + merged.files + ")";
        // The recursive call set this to the base's file; the record has to carry the asset's own
        // name.
        merged.file = document.file;
        return merged;
    }

    // The shared record of the asset that a reference names.
    template <AssetKind KIND>
    RecordOf<KIND> Reference(const Json& reference, const std::string& field, const Document& from)
    {
        // A reference that is not a string throws a format error, which the InFile around the
        // calling reader reports against the referring file.
        const std::string path = ContentJson::ReadString(reference, field);
        auto& known = Known<KIND>();
        const auto found = known.find(path);
        // Only finished records are stored, so a hit cannot hide a cycle: an asset still being
        // read is not found here and is caught by its visit.
        if (found != known.end())
        {
            return found->second;
        }
        const Referrer referrer{from.files, field};
        // Stays until the return, so failures inside the asset's own fields and references still
        // name this field as part of the way.
        const Visit visit(*this, Key<KIND>(path), &referrer);
        const Document document = Follow<KIND>(path, &referrer);
        auto record = Read<KIND>(document);
        // Stored only after reading has succeeded. The path alone is enough as a key, since
        // sections and verses have separate maps.
        known.emplace(path, record);
        return record;
    }

    template <AssetKind KIND> std::map<std::string, RecordOf<KIND>>& Known()
    {
        // Chosen at compile time, because the two maps have different types and a plain if would
        // not compile.
        if constexpr (KIND == AssetKind::Section)
        {
            return sections;
        }
        else
        {
            return verses;
        }
    }

    template <AssetKind KIND> RecordOf<KIND> Read(const Document& document)
    {
        // The branches return pointers to different record types, so here too the choice has to be
        // made at compile time.
        if constexpr (KIND == AssetKind::Section)
        {
            return ReadSection(document);
        }
        else
        {
            return ReadVerse(document);
        }
    }

    // Cannot be const like ReadVerse: reading the list of verses goes through Reference, which
    // pushes onto the stacks and adds to the cache. Verse records are thereby shared between the
    // sections of one load.
    std::shared_ptr<const LevelSection> ReadSection(const Document& document)
    {
        auto section = std::make_shared<LevelSection>();
        section->assetFile = document.file;
        InFile(document,
               [&]
               {
                   Fields f(document.json, "");
                   f.Get("preTrackResource", section->preTrackResource);
                   if (const Json* verseList = f.Find("verses"))
                   {
                       const std::string versesPath = f.PathOf("verses");
                       ContentJson::RequireArray(*verseList, versesPath);
                       for (std::size_t i = 0; i < verseList->size(); ++i)
                       {
                           // The document is passed along so that a missing or broken verse can be
                           // traced back to this section and to the place in its list.
                           section->verses.push_back(Reference<AssetKind::Verse>(
                               (*verseList)[i], ContentJson::Element(versesPath, i), document));
                       }
                   }
                   f.Get("pulseConfig", section->pulseConfig);
                   f.Get("appearanceConfig", section->appearanceConfig);
                   f.Get("uIApearanceConfig", section->uIApearanceConfig);
                   f.Get("effectsConfig", section->effectsConfig);
                   f.Get("audioVisualConfig", section->audioVisualConfig);
                   f.Get("prizesConfig", section->prizesConfig);
                   f.Finish();
               });
        return section;
    }

    // A verse names no further level assets, so the cache and the stacks stay untouched and the
    // chain of references ends here.
    std::shared_ptr<const LevelVerse> ReadVerse(const Document& document) const
    {
        auto verse = std::make_shared<LevelVerse>();
        verse->assetFile = document.file;
        InFile(document,
               [&]
               {
                   Fields f(document.json, "");
                   f.Get("backTrackResource", verse->backTrackResource);
                   f.Get("leftStaffData", verse->leftStaffData);
                   f.Get("rightStaffData", verse->rightStaffData);
                   f.Get("timeShift", verse->timeShift);
                   f.Get("briefShift", verse->briefShift);
                   f.Finish();
               });
        return verse;
    }

    Engine::ResourceManager& resources;
    // Finished records by the path as written in the reference, before the extension is added.
    // They are kept for one load, so a second load builds new records, even where the JSON is
    // already held by the manager.
    std::map<std::string, std::shared_ptr<const LevelSection>> sections;
    std::map<std::string, std::shared_ptr<const LevelVerse>> verses;
    // Files of the assets being read, outermost first.
    std::vector<std::string> inProgress;
    // The fields that led to the assets in progress, outermost first; Fail walks them from the
    // back.
    std::vector<Referrer> referrers;
};

} // namespace

// Each load asks the manager for one of these four document types, so this has to run first, on
// the same manager.
void LevelAssetLoader::RegisterAssetTypes(Engine::ResourceManager& resources)
{
    RegisterKind<AssetKind::Definition>(resources);
    RegisterKind<AssetKind::Specification>(resources);
    RegisterKind<AssetKind::Section>(resources);
    RegisterKind<AssetKind::Verse>(resources);
}

// The manager is kept by reference and has to outlive the loader.
LevelAssetLoader::LevelAssetLoader(Engine::ResourceManager& resourceManager)
    : resources(resourceManager)
{
}

// A new Resolution per call means empty stacks and an empty cache, so a failed load leaves no
// half-read records for the next one. The returned definition shares ownership of its sections and
// verses and stays valid after the Resolution is gone.
std::shared_ptr<const LevelDefinition> LevelAssetLoader::LoadDefinition(std::string_view path) const
{
    return Resolution(resources).Definition(std::string(path));
}

// Gives null for a missing file and throws for one that cannot be read, just as LoadDefinition
// does.
std::shared_ptr<const LevelSpecification> LevelAssetLoader::LoadSpecification(std::string_view path) const
{
    return Resolution(resources).Specification(std::string(path));
}

} // namespace Korvale::Tavrine::Game::Level
