# Jumbo builds: a target's sources compiled a few at a time, each batch one generated file that
# includes about KELO_JUMBO_BATCH sources of one folder. The headers such sources share are read,
# and the templates they use (Qt's containers, nlohmann-json, GoogleTest) instantiated, once per
# batch instead of once per file: a clean build costs under half the processor time. A batch only
# holds neighbouring files of one folder, and a new file joins the batch of its neighbours, moving
# few other files to another batch.
#
# The generated files include their sources by the path from the checkout's root, so every clone
# generates the same text and ccache serves one clone's objects to another (CCACHE_BASEDIR).
#
# Names at file scope (anonymous namespaces, static functions, file-local macros, using-directives)
# share the batch with the neighbouring files of the folder: give them names of their own, #undef
# a macro at the end of the file that defines it, and name what a using-directive would bring in.
# Every file must compile on its own as well (scripts/check-alone.sh, which CI runs). A source that
# must stay alone (options or definitions of its own, or SKIP_UNITY_BUILD_INCLUSION set) is
# compiled on its own.
#
# A file being edited leaves its batch (KELO_JUMBO_EDITED_ALONE): editing a batched file makes the
# build run CMake again first, which finds the file changed from the checkout's last commit (or not
# in it yet) and compiles it on its own from then on, in this build folder, committed or not. That
# first build recompiles its batch once without it; every later edit of it recompiles that file
# alone. `cmake -U KELO_JUMBO_EDITED <build folder>` puts such files back into their batches.
#
# -DKELO_JUMBO=OFF compiles every file on its own.
option(KELO_JUMBO "Compile sources in batches of one folder (faster clean builds)" ON)
set(KELO_JUMBO_BATCH 8 CACHE STRING "How many sources of one folder a batch holds on average")
option(KELO_JUMBO_EDITED_ALONE
    "Compile the sources edited in this checkout on their own, out of their batches" ON)

# kelo_jumbo_find_edited(): KELO_JUMBO_EDITED, the sources (paths from the checkout's root) found
# edited at this or an earlier configure of this build folder and still there.
function(kelo_jumbo_find_edited)
    set(edited)
    find_package(Git QUIET)
    if(KELO_JUMBO_EDITED_ALONE AND GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
        set(edited ${KELO_JUMBO_EDITED})
        foreach(command "diff;--name-only;--relative;HEAD" "ls-files;--others;--exclude-standard")
            execute_process(COMMAND ${GIT_EXECUTABLE} ${command} -- "*.cpp"
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE files RESULT_VARIABLE result ERROR_QUIET)
            if(result EQUAL 0)
                string(REPLACE "\n" ";" files "${files}")
                list(APPEND edited ${files})
            endif()
        endforeach()
        list(REMOVE_DUPLICATES edited)
        list(FILTER edited EXCLUDE REGEX "^$")
        set(present)
        foreach(file ${edited})
            if(EXISTS ${PROJECT_SOURCE_DIR}/${file})
                list(APPEND present ${file})
            endif()
        endforeach()
        list(SORT present)
        set(edited ${present})
    endif()
    set(KELO_JUMBO_EDITED "${edited}" CACHE INTERNAL "Sources compiled on their own, being edited")
endfunction()

function(kelo_jumbo target)
    if(NOT KELO_JUMBO)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(targetDirectory ${target} SOURCE_DIR)
    set(folders)
    foreach(source ${sources})
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${targetDirectory} OUTPUT_VARIABLE path)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE inCheckout)
        cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${path} NORMALIZE inBuild)
        if(NOT path MATCHES "\\.cpp$" OR NOT inCheckout OR inBuild)
            continue()
        endif()
        get_source_file_property(skip ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
        get_source_file_property(definitions ${path} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
        get_source_file_property(options ${path} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
        if(skip OR definitions OR options)
            continue()
        endif()
        cmake_path(GET path PARENT_PATH folder)
        string(MAKE_C_IDENTIFIER "${folder}" key)
        if(NOT DEFINED members_${key})
            list(APPEND folders ${folder})
        endif()
        list(APPEND members_${key} ${path})
    endforeach()

    set(generated)
    foreach(folder ${folders})
        string(MAKE_C_IDENTIFIER "${folder}" key)
        list(LENGTH members_${key} count)
        if(count LESS 2)
            continue()
        endif()
        list(SORT members_${key})
        file(RELATIVE_PATH relativeFolder ${PROJECT_SOURCE_DIR} ${folder})
        string(MAKE_C_IDENTIFIER "${relativeFolder}" name)
        set(batch 0)
        set(content "")
        set(inBatch 0)
        set(batched)
        foreach(path ${members_${key}})
            file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
            # A file being edited keeps its place, so the other batches stay as they were.
            if(NOT relative IN_LIST KELO_JUMBO_EDITED)
                string(APPEND content "#include \"${relative}\"\n")
                list(APPEND batched ${path})
            endif()
            math(EXPR inBatch "${inBatch} + 1")
            # A batch of at least half the size ends after a file whose name hashes to 0 modulo
            # the size, or at twice the size: a file added or removed moves no file of the batches
            # before it, and those after it only up to the next such name.
            get_filename_component(fileName ${path} NAME)
            string(MD5 hash ${fileName})
            string(SUBSTRING ${hash} 0 6 hash)
            math(EXPR hash "0x${hash} % ${KELO_JUMBO_BATCH}")
            math(EXPR least "${KELO_JUMBO_BATCH} / 2")
            math(EXPR most "${KELO_JUMBO_BATCH} * 2")
            if((hash EQUAL 0 AND inBatch GREATER_EQUAL least) OR inBatch EQUAL most)
                if(content)
                    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_jumbo/${name}_${batch}.cpp)
                    file(CONFIGURE OUTPUT ${output} CONTENT "// Generated by kelo_jumbo.\n${content}")
                    list(APPEND generated ${output})
                endif()
                math(EXPR batch "${batch} + 1")
                set(content "")
                set(inBatch 0)
            endif()
        endforeach()
        if(content)
            set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_jumbo/${name}_${batch}.cpp)
            file(CONFIGURE OUTPUT ${output} CONTENT "// Generated by kelo_jumbo.\n${content}")
            list(APPEND generated ${output})
        endif()
        if(batched)
            set_source_files_properties(${batched} TARGET_DIRECTORY ${target}
                PROPERTIES HEADER_FILE_ONLY ON)
            # Editing one of them runs CMake again, which takes it out of its batch.
            if(KELO_JUMBO_EDITED_ALONE)
                set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY
                    CMAKE_CONFIGURE_DEPENDS ${batched})
            endif()
        endif()
    endforeach()
    target_sources(${target} PRIVATE ${generated})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    # A test fixture in an anonymous namespace is the base of its tests' classes: harmless in a
    # batch, where GCC would warn that the batch's file includes it.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# kelo_jumbo_later(<target>...): jumbo builds for these targets once the whole project is read,
# when every source's own definitions and options are known.
function(kelo_jumbo_later)
    set_property(GLOBAL APPEND PROPERTY KELO_JUMBO_TARGETS ${ARGN})
endfunction()

function(kelo_jumbo_all)
    if(KELO_JUMBO)
        kelo_jumbo_find_edited()
    endif()
    get_property(targets GLOBAL PROPERTY KELO_JUMBO_TARGETS)
    foreach(target ${targets})
        kelo_jumbo(${target})
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kelo_jumbo_all)

# kelo_moc_where_declared(<target>): moc runs for the target only when one of its own files declares
# a meta-object; an empty moc file would still be compiled, with the precompiled header.
function(kelo_moc_where_declared target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(targetDirectory ${target} SOURCE_DIR)
    foreach(source ${sources})
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${targetDirectory} OUTPUT_VARIABLE path)
        if(EXISTS ${path})
            file(STRINGS ${path} declarations REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
            if(declarations)
                return()
            endif()
        endif()
    endforeach()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()
