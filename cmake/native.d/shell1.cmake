# The generator that draws the badge bitmap and the icon; the test makes sure the
# checked-in files are exactly what it draws.
add_executable(badgegen resources/generator/badgegen.cpp)
add_test(NAME badge_resources_match_generator
         COMMAND badgegen --check ${CMAKE_SOURCE_DIR}/resources)
