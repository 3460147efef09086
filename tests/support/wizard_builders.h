#pragma once
// Builders shared by the tests of the wizard: the emulated home server as the tests run it,
// the wizard sheet, the unit states the child-terminal check would find, the settings a record
// holds and a copy of every model group, and the error list as the error dialog shows it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/krm_setup_wiz_app.h"
#include "app/settings_mapping.h"
#include "app/settings_model.h"
#include "framework/testing/scripted_ui_host.h"
#include "pages/setup_wiz_sheet.h"
#include "res/dlg_error_template.h"
#include "res/string_table.h"
#include "sim/demo_record.h"
#include "sim/home_server_emulator.h"

namespace n640::testing {

// An emulated home server as the demo has it: on 127.0.0.2 with free ports, holding the demo
// record and answering for the demo's child units.
inline HomeServerOptions DemoServerOptions() {
    HomeServerOptions options;
    options.bindAddress = "127.0.0.2";
    options.udpPort = 0;
    options.httpPort = 0;
    options.initialRecord = BuildDemoRecord();
    options.childUnits = DemoChildUnits();
    return options;
}

// An emulated home server on 127.0.0.1 with free ports, holding the demo record (its mail
// settings complete), with the emulator's own child units.
inline HomeServerOptions LoopbackServerOptions() {
    HomeServerOptions options;
    options.bindAddress = "127.0.0.1";
    options.udpPort = 0;
    options.httpPort = 0;
    options.initialRecord = BuildDemoRecord();
    return options;
}

// The wizard sheet, as the executable makes it (a SheetFactory).
inline std::unique_ptr<CPropertySheet> MakeWizardSheet(const std::string& caption,
                                                      ISettingsSession& session) {
    return std::make_unique<CSetupWizSheet>(caption, &session);
}

// The unit states the child-terminal check finds for `units`: each unit's kind and its present
// entries registered.
inline UnitStateArray UnitStatesOf(const ChildUnits& units) {
    UnitStateArray states{};
    for (int u = 0; u < kChildUnitCount; ++u) {
        states[u].unitKind = static_cast<int>(units[u].kind);
        for (int e = 0; e < kUnitEntryCount; ++e) {
            states[u].entryRegistered[e] = units[u].entryPresent[e] ? 1 : 0;
        }
    }
    return states;
}

// The settings a record holds, as the wizard reads them; a record that does not decode is a
// failure of the test.
inline SettingsModelGroups Decoded(const std::vector<std::uint8_t>& record) {
    SettingsModelGroups groups;
    EXPECT_EQ(DecodeSettings(record.data(), record.size(), groups), 0);
    return groups;
}

// Every group of the settings model as the application's getters give it.
struct ModelSnapshot {
    UnitNamesArray unitNames;
    UnitStateArray unitStates;
    NetworkSettings network;
    PopSettings pop;
    MailSendSettings mailSend;
    DdnsSettings ddns;
    WebSettings web;

    static ModelSnapshot Of(const CKrmSetupWizApp& app) {
        return {app.Model().unitNames,   app.Model().unitState,       app.Model().network,
                app.Model().pop, app.Model().mailSend, app.Model().ddns,
                app.Model().web};
    }
    bool operator==(const ModelSnapshot&) const = default;
};

// The error list the string-table texts `ids` make, in that order, as the error dialog shows
// it.
inline std::string ErrorListOf(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) {
        text += LoadString(id);
    }
    return text;
}

// The next modal run on `host` must be the error list (the error dialog): its text goes to
// `listed`, then OK closes it.
inline void ExpectErrorList(ScriptedUiHost& host, std::string& listed) {
    host.ExpectDialog(IDD_DLG_ERROR, [&host, &listed](CDialog& dialog) {
        dialog.GetDlgItemText(IDC_ERROR_TEXT, listed);
        host.Click(dialog, IDOK);
    });
}

}  // namespace n640::testing
