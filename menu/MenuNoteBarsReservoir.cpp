/*
 * Prepares each pooled bar and keeps the first as the template, after its Initialize has noted the
 * original scale that the environment reads.
 */
#include "menu/MenuNoteBarsReservoir.h"

namespace Korvale::Tavrine::Menu
{

MenuNoteBarsReservoir::MenuNoteBarsReservoir(Engine::SceneTemplate barTemplate, int capacity)
    : SceneObjectsReservoir(std::move(barTemplate), capacity)
{
}

void MenuNoteBarsReservoir::InitializeObject(int index)
{
    MenuNoteBarController& bar = *IdleObjects()[static_cast<std::size_t>(index)];
    bar.Initialize();
    if (noteBarTemplate == nullptr)
    {
        noteBarTemplate = &bar;
    }
}

} // namespace Korvale::Tavrine::Menu
