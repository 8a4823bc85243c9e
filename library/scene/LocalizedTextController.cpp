/*
 * Looks up the text for a key once, at Initialize, and sets it on the label beside it; a later
 * language change does not reach the label by itself.
 */
#include "library/scene/LocalizedTextController.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "library/localization/ILocalizationManager.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Library::Scene
{

LocalizedTextController::LocalizedTextController(std::string textKey)
    : key(std::move(textKey))
{
}

void LocalizedTextController::Initialize(const Localization::ILocalizationManager& localizationManager)
{
    // Returns before the label lookup, so an object with an empty key needs no label.
    if (key.empty())
    {
        return;
    }
    auto* label = Owner().GetComponent<Engine::Text>();
    if (label == nullptr)
    {
        throw Utils::InvalidOperationException("A localized text needs a label on its object.");
    }
    label->SetText(localizationManager.GetLocalizedText(key));
}

} // namespace Korvale::Library::Scene
