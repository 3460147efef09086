# Dialog templates of the res layer, and the lookup of every template by number.
list(APPEND RES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/startup_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlg_error_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/top_page_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dynamic_dns_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net_ntp_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_access_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/maintenance_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/child_name_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mail_send_time_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mail_page_templates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net_ip_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/router_setup_template.cpp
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
