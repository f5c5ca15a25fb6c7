# Flags every Quillvane target shares, carried by one INTERFACE target so
# the libraries, the application, the tests and the benchmarks agree.
add_library(quillvane_flags INTERFACE)
add_library(quillvane::flags ALIAS quillvane_flags)
target_compile_features(quillvane_flags INTERFACE cxx_std_20)
target_compile_options(quillvane_flags INTERFACE
  -Wall -Wextra -Wpedantic
  $<$<BOOL:${QUILLVANE_WARNINGS_AS_ERRORS}>:-Werror>
  -fstack-protector-strong
)
# Not with the sanitizers (cmake/Sanitizers.cmake), which check the same
# calls themselves.
if(NOT QUILLVANE_SANITIZERS)
  target_compile_definitions(quillvane_flags INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
