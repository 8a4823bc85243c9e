/*
 * Builds a level selection item from three borrowed pointers and rejects null ones, leaving the
 * level index at -1 until SetLevelIndex is called.
 */
#include "menu/levelselection/model/LevelSelectionItem.h"

#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Menu::LevelSelection::Model
{

LevelSelectionItem::LevelSelectionItem(const Game::Level::LevelInfo* info,
                                       const Game::Level::LevelSpecification* specification,
                                       Common::Persistency::Model::LevelPersistentInfo* persistentInfo)
    : levelInfo(info)
    , levelSpecification(specification)
    , levelPersistentInfo(persistentInfo)
{
    // The reference getters dereference these pointers unchecked, so they rely on these checks; no
    // setter replaces the pointers later.
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(levelInfo, "levelInfo");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(levelSpecification, "levelSpecification");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(levelPersistentInfo, "levelPersistentInfo");
}

} // namespace Korvale::Tavrine::Menu::LevelSelection::Model
