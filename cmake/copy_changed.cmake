# Copies every file under FROM to the same place under TO, but only the files that differ, each through a temporary
# name and a rename. The packed content is assembled on every build while tests and korvelin-sim runs may be reading
# it from the same build folder: rewriting unchanged files in place let such a reader find a record empty for a
# moment, and the catalogue then went without that tower or research for the rest of its run.
#
#     cmake -DFROM=dir -DTO=dir -P cmake/copy_changed.cmake

if(NOT FROM OR NOT TO)
    message(FATAL_ERROR "copy_changed.cmake: FROM and TO must be given")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${FROM} ${FROM}/*)
foreach(rel IN LISTS files)
    set(src ${FROM}/${rel})
    set(dst ${TO}/${rel})
    if(EXISTS ${dst})
        file(SHA256 ${src} a)
        file(SHA256 ${dst} b)
        if(a STREQUAL b)
            continue()
        endif()
    endif()
    get_filename_component(dir ${dst} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${src} ${dst}.part)
    file(RENAME ${dst}.part ${dst})
endforeach()
