# nimbix_warnings: an interface target that every Nimbix target links to get the same warning set.
add_library(nimbix_warnings INTERFACE)
target_compile_options(nimbix_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wpedantic)
if(NIMBIX_WARNINGS_AS_ERRORS)
    target_compile_options(nimbix_warnings INTERFACE -Werror)
endif()
