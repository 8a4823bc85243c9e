# The game's layers, shared by the desktop build (the root CMakeLists.txt) and the web build (web/), so
# a layer is named once. The including build sets TAVRINE_SOURCE_ROOT (the repository's root),
# GLM_INCLUDE_DIR and the build settings that common/settings/BuildSettings.h.in names, and defines
# tavrine_warnings and tavrine_engine before it calls tavrine_add_layers.

# Collects the sources of one layer; each module is a folder, so a new module needs no edit here.
function(tavrine_layer_sources out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${TAVRINE_SOURCE_ROOT}/${dir}/*.cpp)
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

function(tavrine_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "DIRS;LINKS")
    tavrine_layer_sources(sources ${LAYER_DIRS})
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${LAYER_LINKS} PRIVATE tavrine_warnings)
endfunction()

# The layers above the engine, each a static library that links only the layers under it (the
# LayerCheck test keeps their includes pointing down): the library, the game's model, what the scenes
# share, the scenes (which never use each other), and the launcher with the table of all scenes,
# tavrine_app. The launcher's sources are app/ but for app/main.cpp and the files APP_EXCLUDE matches.
function(tavrine_add_layers)
    cmake_parse_arguments(PARSE_ARGV 0 LAYERS "" "APP_EXCLUDE" "")

    tavrine_layer(tavrine_library DIRS library LINKS tavrine_engine)
    target_include_directories(tavrine_library SYSTEM PRIVATE ${GLM_INCLUDE_DIR})

    tavrine_layer(tavrine_model DIRS game/level game/general game/controls LINKS tavrine_library)
    # The game's level catalogue is compiled from the table the content pipeline reads.
    set(catalogue_table ${CMAKE_BINARY_DIR}/generated/game/level/LevelCatalogueTable.inc)
    add_custom_command(OUTPUT ${catalogue_table}
        COMMAND ${CMAKE_COMMAND} -DCATALOGUE=${TAVRINE_SOURCE_ROOT}/content/levels-src/catalogue.txt
                -DOUTPUT=${catalogue_table} -P ${TAVRINE_SOURCE_ROOT}/game/level/LevelCatalogueTable.cmake
        DEPENDS ${TAVRINE_SOURCE_ROOT}/content/levels-src/catalogue.txt
                ${TAVRINE_SOURCE_ROOT}/game/level/LevelCatalogueTable.cmake
        COMMENT "Generating the level catalogue"
        VERBATIM)
    target_sources(tavrine_model PRIVATE ${catalogue_table})
    target_include_directories(tavrine_model PRIVATE ${CMAKE_BINARY_DIR}/generated)

    tavrine_layer(tavrine_common DIRS common LINKS tavrine_model)
    configure_file(${TAVRINE_SOURCE_ROOT}/common/settings/BuildSettings.h.in
                   ${CMAKE_BINARY_DIR}/generated/common/settings/BuildSettings.h @ONLY)
    target_include_directories(tavrine_common PUBLIC ${CMAKE_BINARY_DIR}/generated)

    set(scenes tavrine_play tavrine_menu tavrine_loading tavrine_intro)
    tavrine_layer(tavrine_play DIRS game/scene LINKS tavrine_common)
    tavrine_layer(tavrine_menu DIRS menu LINKS tavrine_common)
    tavrine_layer(tavrine_loading DIRS loading LINKS tavrine_common)
    tavrine_layer(tavrine_intro DIRS intro LINKS tavrine_common)

    tavrine_layer_sources(app_sources app)
    list(REMOVE_ITEM app_sources ${TAVRINE_SOURCE_ROOT}/app/main.cpp)
    if(LAYERS_APP_EXCLUDE)
        list(FILTER app_sources EXCLUDE REGEX "${LAYERS_APP_EXCLUDE}")
    endif()
    add_library(tavrine_app STATIC ${app_sources})
    target_link_libraries(tavrine_app PUBLIC ${scenes} PRIVATE tavrine_warnings)
endfunction()
