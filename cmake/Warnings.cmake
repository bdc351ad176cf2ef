# Warnings are errors on our own code; third-party headers come in as SYSTEM includes.
function(tv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 at -O3 reports overlapping copies inside std::string's own operator+ (a known false
    # positive of its flow analysis); it stays a warning so release builds are not stopped by it.
    target_compile_options(${target} PRIVATE -Wno-error=restrict)
  endif()
endfunction()
