# Lints every QML file of the project's QML modules with qmllint and fails on
# any warning. Run by the QmlLint test (tests/CMakeLists.txt) as
#   cmake -D QMLLINT=<qmllint> -D IMPORT_DIRS=<dirs> -D MODULE_DIRS=<dirs>
#         -D FILES=<files> [-D OPTIONS=<options>] -P QmlLint.cmake
# IMPORT_DIRS: the build's QML output folder and Qt's QML folder.
# MODULE_DIRS: each module's built folder; the linter reads the C++ types of a
#   module from the qmltypes file there, so the modules must be built first.
# OPTIONS: extra qmllint options (warning levels).
#
# qmllint reads no .qmllint.ini here (the tree has none). --ignore-settings is
# not used: Qt 6.4's qmllint then also drops the -I import folders.

foreach(var QMLLINT IMPORT_DIRS MODULE_DIRS FILES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "QmlLint.cmake: ${var} is not set")
  endif()
endforeach()

foreach(dir IN LISTS MODULE_DIRS)
  file(GLOB qmltypes "${dir}/*.qmltypes")
  if(NOT EXISTS "${dir}/qmldir" OR NOT qmltypes)
    message(FATAL_ERROR "${dir} has no qmldir or qmltypes: build the project before linting its QML")
  endif()
endforeach()

set(args)
foreach(dir IN LISTS IMPORT_DIRS)
  list(APPEND args -I "${dir}")
endforeach()
list(LENGTH FILES count)
execute_process(COMMAND "${QMLLINT}" ${args} ${OPTIONS} ${FILES} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qmllint: warnings in the ${count} QML files above (exit ${result})")
endif()
message(STATUS "qmllint: ${count} QML files, no warnings")
