# Dialog templates of the res layer: every res/*_template.cpp is one template (listed in the
# table of res/template_table.cpp), plus the shared source form, the table and the logo.
file(GLOB N640_TEMPLATE_UNITS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_template.cpp)
list(APPEND RES_SOURCES
  ${N640_TEMPLATE_UNITS}
  ${CMAKE_CURRENT_LIST_DIR}/template_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/template_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logo_bitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resources.cpp)

# The default NTP server the time settings page names under its field: a public server, never
# filled in by the page. A plain host name, so that it stands in the template as it is.
set(N640_DEFAULT_NTP_SERVER "pool.ntp.org" CACHE STRING
  "Host name of the default NTP server shown on the time settings page")
string(LENGTH "${N640_DEFAULT_NTP_SERVER}" N640_DEFAULT_NTP_SERVER_LENGTH)
if(NOT N640_DEFAULT_NTP_SERVER MATCHES "^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"
   OR N640_DEFAULT_NTP_SERVER_LENGTH GREATER 30)
  message(FATAL_ERROR "N640_DEFAULT_NTP_SERVER must be a host name of at most 30 characters: ${N640_DEFAULT_NTP_SERVER}")
endif()
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/net_ntp_template.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "N640_DEFAULT_NTP_SERVER=\"${N640_DEFAULT_NTP_SERVER}\"")
