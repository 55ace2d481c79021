# suite_resources(TARGET BUNDLE SCRIPTS...)
#   Compiles the resource scripts with suite_rc at build time into
#   ${CMAKE_CURRENT_BINARY_DIR}/<BUNDLE>.h / .cpp and adds the source to TARGET
#   (a library linking platform_win). The generated header is included as
#   "<BUNDLE>.h"; resources::Register<BUNDLE>() makes the resources findable.
function(suite_resources target bundle)
  set(scripts ${ARGN})
  set(out_h ${CMAKE_CURRENT_BINARY_DIR}/${bundle}.h)
  set(out_cpp ${CMAKE_CURRENT_BINARY_DIR}/${bundle}.cpp)
  add_custom_command(
    OUTPUT ${out_h} ${out_cpp}
    COMMAND suite_rc --bundle ${bundle} --header ${out_h} --source ${out_cpp} ${scripts}
    DEPENDS suite_rc ${scripts}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Compiling resources ${bundle}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out_cpp})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
