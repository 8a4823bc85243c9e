# The page plays no videos: the tutorial's intro scene staged for it names none, so the screen
# offers only its continue button, as a scene without a video does.
#
#   cmake -DSCENE=path/to/TutorialIntroScene.json -P SceneWithoutVideo.cmake
file(READ ${SCENE} json)
string(JSON json SET "${json}" video introVideoResPath "\"\"")
file(WRITE ${SCENE} "${json}\n")
