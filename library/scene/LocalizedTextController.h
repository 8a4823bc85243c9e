#pragma once

// Puts a localized string into the label on the same scene object: scene builders give each label of
// fixed text its key, so the scene shows the player's language. An empty key leaves the label's text.

#include "engine/scene/Component.h"

#include <string>

namespace Korvale::Library::Localization
{
class ILocalizationManager;
}

namespace Korvale::Library::Scene
{

class LocalizedTextController final : public Engine::Component
{
public:
    explicit LocalizedTextController(std::string key = {});

    const std::string& Key() const { return key; }
    // Before the first frame. An object without a label is an invalid-operation failure; a key the
    // table does not hold, the table's key-not-found failure.
    void Initialize(const Localization::ILocalizationManager& localizationManager);

private:
    std::string key;
};

} // namespace Korvale::Library::Scene
