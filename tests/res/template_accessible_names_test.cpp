// Every dialog and page the program ships: each control that shows no text of its own (an
// edit, combo, address, list, or a box or button without text) gets a name a
// screen reader can say, from the label beside it in the template or from the template itself,
// and no two fields of one template share a name.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/accessible_names.h"
#include "platform/text_encoding.h"
#include "res/dynamic_dns_template.h"
#include "res/net_ip_template.h"
#include "res/rcv_svr_template.h"
#include "res/router_setup_template.h"
#include "res/template_table.h"

namespace {

TEST(TemplateAccessibleNamesTest, EveryFieldOfEveryTemplateHasAName) {
    int templates = 0;
    for (int id = 1; id < 2000; ++id) {
        const n640::DialogTemplate* tmpl = FindDialogTemplate(id);
        if (tmpl == nullptr) {
            continue;
        }
        ++templates;
        const std::vector<n640::AccessibleLabel> labels = n640::FindAccessibleLabels(*tmpl);
        std::vector<std::string> texts;
        for (const n640::ControlTemplate& control : tmpl->controls) {
            texts.push_back(control.text);
        }
        std::map<std::string, int> named;  // name -> the first control with it
        for (std::size_t i = 0; i < tmpl->controls.size(); ++i) {
            const n640::ControlTemplate& control = tmpl->controls[i];
            if (!n640::NeedsLabel(control.kind, control.text)) {
                continue;
            }
            const std::string name = n640::AccessibleNameOf(*tmpl, i, labels[i], texts);
            EXPECT_FALSE(name.empty())
                << "dialog " << id << ", control " << control.id << " (#" << i
                << "): no label to its left or above it; give it one or an accessibleName";
            // Two fields with one name cannot be told apart by ear.
            const auto [first, added] = named.emplace(name, control.id);
            EXPECT_TRUE(name.empty() || added)
                << "dialog " << id << ": controls " << first->second << " and " << control.id
                << " are both called \"" << n640::Cp932ToUtf8(name)
                << "\"; give one an accessibleName";
        }
    }
    EXPECT_GE(templates, 12);  // the start-up dialogs, the error list and the ten pages
}

// The option groups a screen reader announces and the arrow keys move within, by control id:
// the IP page's buttons each start a template group of their own (the page sets both of a pair
// itself) and still pair up; the advanced IP page's edits between its buttons do not split
// their group.
TEST(TemplateAccessibleNamesTest, OptionGroupsOfThePages) {
    struct Case {
        const char* name;
        int dialog;
        std::vector<std::vector<int>> groups;
    };
    const Case cases[] = {
        {"IP settings", IDD_NET_IP, {{1041, 1042}, {1052, 1050}}},
        {"router settings", IDD_ROUTER_SETUP, {{1218, 1219, 1009}}},
        {"advanced IP", IDD_DYNAMIC_DNS, {{1010, 1009, 1216}, {1011, 1012}}},
        {"mail server", IDD_RCV_SVR, {{1010, 1009}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const n640::DialogTemplate* tmpl = FindDialogTemplate(c.dialog);
        ASSERT_NE(tmpl, nullptr);
        std::vector<std::vector<int>> groups;
        for (const std::vector<std::size_t>& group : n640::FindOptionGroups(*tmpl)) {
            std::vector<int>& ids = groups.emplace_back();
            for (const std::size_t index : group) {
                ids.push_back(tmpl->controls[index].id);
            }
        }
        EXPECT_EQ(groups, c.groups);
    }
}

}  // namespace
