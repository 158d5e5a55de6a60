# orvant_subsystem(NAME DEPS...) makes one static library of all .cpp files
# in the calling folder (tests and fuzzers live elsewhere). A folder that has
# no sources yet gives an interface library, so the dependency graph is the
# same from the first day.
function(orvant_subsystem name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources} ${ARGN_EXTRA_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE orvant_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()
