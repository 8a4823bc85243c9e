#pragma once

// The pool of the menu scenery's note bars, filled when the menu opens: every bar the scene will
// ever throw is made up front, so the scenery allocates nothing while it plays.

#include "library/scene/SceneObjectsReservoir.h"
#include "menu/MenuNoteBarController.h"

namespace Korvale::Tavrine::Menu
{

class MenuNoteBarsReservoir final : public Library::Scene::SceneObjectsReservoir<MenuNoteBarController>
{
public:
    MenuNoteBarsReservoir(Engine::SceneTemplate barTemplate, int capacity);

    // The first bar made, which stands for all of them; none while the pool holds no bar.
    const MenuNoteBarController* NoteBarTemplate() const { return noteBarTemplate; }

private:
    void InitializeObject(int index) override;

    const MenuNoteBarController* noteBarTemplate = nullptr;
};

} // namespace Korvale::Tavrine::Menu
