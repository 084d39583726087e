# Writes one scene effect file from its fragments, in the order given. A line
#     #include "name.glsl"
# inside a fragment is replaced by the file of that name from GLSL_DIR, so that shader code that
# several glsl blocks share is written once. "%SIZE%" stands for the table suffix ("_9ft", "_10ft"),
# so that a style's fragment can name the meshes of either table.
# Usage: cmake -DOUTPUT=<file> -DFRAGMENTS=<a,b,...> -DGLSL_DIR=<folder> -DSIZE=<suffix> -P AssembleEffect.cmake
string(REPLACE "," ";" FRAGMENTS "${FRAGMENTS}")
set(text "")
foreach(fragment IN LISTS FRAGMENTS)
    file(READ ${fragment} part)
    string(APPEND text "${part}")
    if(NOT part MATCHES "\n$")
        string(APPEND text "\n")
    endif()
endforeach()
string(REGEX MATCHALL "#include \"[A-Za-z0-9_.-]+\\.glsl\"" includes "${text}")
list(REMOVE_DUPLICATES includes)
foreach(line IN LISTS includes)
    string(REGEX REPLACE "#include \"([A-Za-z0-9_.-]+)\"" "\\1" name "${line}")
    if(NOT EXISTS ${GLSL_DIR}/${name})
        message(FATAL_ERROR "${OUTPUT}: no shared shader code ${name}")
    endif()
    file(READ ${GLSL_DIR}/${name} code)
    string(REPLACE "${line}" "${code}" text "${text}")
endforeach()
string(REPLACE "%SIZE%" "${SIZE}" text "${text}")
file(WRITE ${OUTPUT}.tmp "${text}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
