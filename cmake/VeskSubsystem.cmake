# One subsystem folder under src/ as one static library, plus its QML module
# when it has views.
#
#   vesk_add_subsystem(<folder>
#     [PUBLIC <folder>...]       subsystems whose types its own headers show
#     [PRIVATE <folder>...]      subsystems only its sources use
#     [QT_PUBLIC <Qt module>...] [QT_PRIVATE <Qt module>...]
#     [QML_DEPENDS <folder>...]  QML modules its views import (linked PRIVATE)
#     [SOURCES <file>...]
#     [QML_FILES <file>...])
#
# The target is vesk_<folder>, the QML module's URI Vesk.<Folder>. Layers only
# point down (platform <- foundation <- design <- features <- app): a subsystem
# links the ones it builds on, PUBLIC only where its headers include theirs.
#
# Headers are included as "<folder>/Name.h". Each subsystem exposes only its
# own folder: its include directory holds a single link, <folder> -> the
# source folder, so a target sees the headers of exactly the subsystems it
# links (src/ itself is on no target's include path).
#
# Each subsystem also gets its logging category, lc<Folder> ("vesk.<folder>"),
# declared in the generated header "<Folder>Log.h" (for example
# "CleaningLog.h") and defined once in the library; new code logs through it
# (older named categories stay). The header is generated into the include
# directory the subsystem already has, so no compile line changes for it.

# Precompiled Qt headers, by the Qt modules a library uses.
set(VESK_PCH_Core <QObject> <QString> <QStringList> <QList> <QHash> <QVariant> <QDateTime> <QFileInfo> <QDir>)
set(VESK_PCH_Gui <QImage> <QColor>)
set(VESK_PCH_Qml <QQmlEngine>)
set(VESK_PCH_Quick <QQuickItem>)
# Where the templates of the generated files are.
set(VESK_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(vesk_add_subsystem folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""  ""
    "PUBLIC;PRIVATE;QT_PUBLIC;QT_PRIVATE;QML_DEPENDS;SOURCES;QML_FILES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vesk_add_subsystem(${folder}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(target vesk_${folder})

  qt_add_library(${target} STATIC ${arg_SOURCES})

  set(include_root ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${include_root})
  if(NOT EXISTS ${include_root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${include_root})

  string(SUBSTRING ${folder} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${folder} 1 -1 rest)

  # The subsystem's logging category, generated beside the include link.
  set(FOLDER ${folder})
  set(NAME ${first}${rest})
  configure_file(${VESK_CMAKE_DIR}/SubsystemLog.h.in ${include_root}/${NAME}Log.h @ONLY)
  configure_file(${VESK_CMAKE_DIR}/SubsystemLog.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/${NAME}Log.cpp @ONLY)
  target_sources(${target} PRIVATE ${include_root}/${NAME}Log.h ${CMAKE_CURRENT_BINARY_DIR}/${NAME}Log.cpp)

  list(TRANSFORM arg_PUBLIC PREPEND vesk_)
  list(TRANSFORM arg_PRIVATE PREPEND vesk_)
  set(qt_public ${arg_QT_PUBLIC})
  set(qt_private ${arg_QT_PRIVATE})
  list(TRANSFORM qt_public PREPEND Qt6::)
  list(TRANSFORM qt_private PREPEND Qt6::)
  target_link_libraries(${target}
    PUBLIC ${arg_PUBLIC} ${qt_public}
    PRIVATE ${arg_PRIVATE} ${qt_private})

  if(arg_QML_FILES)
    # QtQuick: the C++ types show QColor, QFont and other types QtQuick declares.
    set(depends QtQuick)
    foreach(dep IN LISTS arg_QML_DEPENDS)
      string(SUBSTRING ${dep} 0 1 dep_first)
      string(TOUPPER ${dep_first} dep_first)
      string(SUBSTRING ${dep} 1 -1 dep_rest)
      list(APPEND depends Vesk.${dep_first}${dep_rest})
      target_link_libraries(${target} PRIVATE vesk_${dep})
    endforeach()
    qt_add_qml_module(${target}
      URI Vesk.${first}${rest}
      VERSION 1.0
      RESOURCE_PREFIX /
      DEPENDENCIES ${depends}
      QML_FILES ${arg_QML_FILES})
    # For the QML lint test: the module's built folder and its QML files.
    set_property(GLOBAL APPEND PROPERTY VESK_QML_MODULE_DIRS
      ${QT_QML_OUTPUT_DIRECTORY}/Vesk/${first}${rest})
    list(TRANSFORM arg_QML_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE qml_paths)
    set_property(GLOBAL APPEND PROPERTY VESK_QML_FILES ${qml_paths})
  endif()

  set(pch)
  foreach(module IN LISTS arg_QT_PUBLIC arg_QT_PRIVATE)
    list(APPEND pch ${VESK_PCH_${module}})
  endforeach()
  if(pch)
    target_precompile_headers(${target} PRIVATE ${pch})
  endif()
endfunction()

# A module loaded on first use (platform/loader/LoadableModule.h): the shared
# library "lib<name>.so" in the build tree's "modules" folder, installed in
# lib/vesk, for code that needs large libraries of its own. The program then
# starts without them.
#
#   vesk_add_module(<name> OWNER <folder> SOURCES <file>...
#     [INCLUDES <folder>...]   other subsystems whose headers its sources include
#     [LINK <target>...])      the libraries it needs
#
# It sees the headers of its owner (and of INCLUDES) but links none of the
# program's libraries: it may use header-only code and Qt, and it exports only
# what its sources mark Q_DECL_EXPORT (the functions the owner resolves). Any
# other reference to the program fails at link time.
function(vesk_add_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OWNER" "SOURCES;INCLUDES;LINK")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_OWNER)
    message(FATAL_ERROR "vesk_add_module(${name}): OWNER <folder> SOURCES <file>... [INCLUDES ...] [LINK ...]")
  endif()
  set(target vesk_module_${name})
  add_library(${target} MODULE ${arg_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    # Its libraries are the system's: no run path of its own, so the loader
    # does not look for each of them in the module's folder first.
    INSTALL_RPATH "")
  foreach(folder IN LISTS arg_OWNER arg_INCLUDES)
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/include/${folder})
  endforeach()
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui ${arg_LINK})
  target_link_options(${target} PRIVATE LINKER:--no-undefined)
  # Whatever links the owner gets the module built with it.
  add_dependencies(vesk_${arg_OWNER} ${target})
  install(TARGETS ${target} LIBRARY DESTINATION lib/vesk)
endfunction()
