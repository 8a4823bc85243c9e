# Writes the game's level catalogue table from content/levels-src/catalogue.txt, the table the content
# pipeline generates the levels from, so that a level's id and resource name are written down once.
# Run by the build as: cmake -DCATALOGUE=<catalogue.txt> -DOUTPUT=<table.inc> -P LevelCatalogueTable.cmake
#
# Each catalogue line becomes one initializer of LevelCatalogue's table:
#   {number, LevelInfo::LevelType::Tutorial, "id", "pack", "resource"},
# The requirements columns are not part of it: the content pipeline writes them into each level's
# specification, which the registry loads.

cmake_minimum_required(VERSION 3.25)

if(NOT CATALOGUE OR NOT OUTPUT)
    message(FATAL_ERROR "LevelCatalogueTable.cmake needs CATALOGUE and OUTPUT")
endif()

file(STRINGS "${CATALOGUE}" lines)
set(table "// Generated from content/levels-src/catalogue.txt by game/level/LevelCatalogueTable.cmake.\n")
set(line_number 0)
set(count 0)
foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
        continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields field_count)
    if(NOT field_count EQUAL 8)
        message(FATAL_ERROR "${CATALOGUE}:${line_number}: a catalogue line is: number type id pack resource stars badges diamonds")
    endif()
    list(GET fields 0 number)
    list(GET fields 1 type)
    list(GET fields 2 id)
    list(GET fields 3 pack)
    list(GET fields 4 resource)
    # Only what the content pipeline accepts reaches the generated source: nothing here can end a
    # string literal or add code.
    if(NOT number MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${CATALOGUE}:${line_number}: a level number is a whole number, not '${number}'")
    endif()
    if(type STREQUAL "tutorial")
        set(level_type "Tutorial")
    elseif(type STREQUAL "normal")
        set(level_type "Normal")
    else()
        message(FATAL_ERROR "${CATALOGUE}:${line_number}: a level is 'normal' or 'tutorial', not '${type}'")
    endif()
    set(hex "[0-9A-F]")
    if(NOT id MATCHES "^${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}-${hex}${hex}${hex}${hex}-${hex}${hex}${hex}${hex}-${hex}${hex}${hex}${hex}-${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}$")
        message(FATAL_ERROR "${CATALOGUE}:${line_number}: an id is an upper-case GUID, not '${id}'")
    endif()
    if(NOT pack MATCHES "^[a-z0-9_]+$" OR NOT resource MATCHES "^[a-z0-9_]+$")
        message(FATAL_ERROR "${CATALOGUE}:${line_number}: packs and resource names are lower-case letters, digits and '_'")
    endif()
    string(APPEND table "{${number}, LevelInfo::LevelType::${level_type}, \"${id}\", \"${pack}\", \"${resource}\"},\n")
    math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
    message(FATAL_ERROR "${CATALOGUE}: the catalogue lists no level")
endif()

# Rewritten only when it changes, so that an edit of the requirements alone recompiles nothing.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL table)
    file(WRITE "${OUTPUT}" "${table}")
endif()
