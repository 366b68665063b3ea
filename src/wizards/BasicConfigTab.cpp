/*
 * Builds the basic configuration tab: three IP rows, the security switches and the autosave
 * switches. Each IP row's 设置 button reads its three fields at click time and passes them to
 * applyIpRow; each switch calls its apply function when toggled and may be set back when the OLT
 * refuses. The widgets are kept as members so registerNetworkFields and registerSwitchFields can
 * tie them to their settings keys through StartupFields. The handlers hold the PageContext by
 * reference, so it must outlive the tab.
 */
#include "wizards/BasicConfigTab.h"

#include "admin/SystemOperations.h"
#include "widgets/SwitchBox.h"
#include "common/Settings.h"
#include "widgets/StartupFields.h"
#include "widgets/WidgetKit.h"
#include "wizards/IpSetup.h"
#include "wizards/SecurityToggles.h"

#include <QCheckBox>
#include <QPointer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

namespace {

// Width defaults to 110 pixels; the starting text is given as a UTF-16 literal.
QLineEdit *edit(QWidget *parent, const char16_t *text, int width = 110) {
    auto *e = new QLineEdit(QString::fromUtf16(text), parent);
    e->setMaximumWidth(width);
    return e;
}

} // namespace

BasicConfigTab::BasicConfigTab(PageContext &context, QWidget *parent) : QWidget(parent) {
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    ipGroup = new QGroupBox(this);
    // One row of fields each; rows share no columns, so the widest row alone sets the width.
    auto *ip = new QVBoxLayout(ipGroup);
    ip->setContentsMargins(6, 6, 6, 6);
    // The METH index starts empty, unlike the other fields.
    methIndex = edit(ipGroup, u"", 40);
    methIp = edit(ipGroup, u"10.11.104.2", 100);
    methMask = edit(ipGroup, u"255.255.255.0", 100);
    managementVlan = edit(ipGroup, u"46", 40);
    managementIp = edit(ipGroup, u"192.168.88.200", 100);
    managementMask = edit(ipGroup, u"255.255.255.0", 100);
    routeIp = edit(ipGroup, u"0.0.0.0", 100);
    routeMask = edit(ipGroup, u"0.0.0.0", 100);
    routeGateway = edit(ipGroup, u"192.168.88.254", 100);
    // Each row's labels and fields are parallel: label i stands left of field i.
    const struct {
        IpRow row;
        const char16_t *labels[3];
        QLineEdit *fields[3];
    } rows[] = {
        {IpRow::Meth, {u"METH接口索引：", u"设置IP地址：", u"子网掩码："}, {methIndex, methIp, methMask}},
        {IpRow::ManagementVlan,
         {u"管理VLAN：", u"设置IP地址：", u"子网掩码："},
         {managementVlan, managementIp, managementMask}},
        {IpRow::DefaultRoute,
         {u"默认路由IP地址：", u"子网掩码：", u"网关地址："},
         {routeIp, routeMask, routeGateway}},
    };
    for (const auto &r : rows) {
        // Tight: the longest row must leave a whole address visible in each field.
        auto *line = new QHBoxLayout;
        line->setSpacing(4);
        for (int i = 0; i < 3; ++i) {
            line->addWidget(new QLabel(QString::fromUtf16(r.labels[i]), ipGroup));
            line->addWidget(r.fields[i]);
        }
        auto *set = new QPushButton(QStringLiteral("设置"), ipGroup);
        set->setMaximumWidth(48);
        line->addWidget(set);
        line->addStretch(1);
        ip->addLayout(line);
        ipButtons.append(set);
        // The fields' texts are read when the button is clicked, not when the row is built; `row`
        // picks which of the three settings applyIpRow makes.
        connect(set, &QPushButton::clicked, this,
                [&context, row = r.row, a = r.fields[0], b = r.fields[1], d = r.fields[2]] {
                    applyIpRow(context, row, {a->text(), b->text(), d->text()});
                });
    }

    securityGroup = new QGroupBox(this);
    auto *security = new QGridLayout(securityGroup);
    int i = 0;
    for (const SecurityToggle &t : SecurityToggles) {
        auto *box = new QCheckBox(QString::fromUtf16(t.caption), securityGroup);
        // Four switches per row: the fifth toggle (i = 4) goes to row 1, column 0.
        security->addWidget(box, i / 4, i % 4);
        securityBoxes.append(box);
        // A QPointer goes null if the box is destroyed before the OLT answers, so the late
        // callback cannot touch a deleted box.
        const QPointer<QCheckBox> guarded = box;
        // `t` is captured by reference into SecurityToggles; applySecurityToggle's result is
        // handed back to onSwitched.
        onSwitched(box, this, [&context, &t, guarded](bool on) {
            // A switch the OLT refused goes back to what the OLT still has.
            return applySecurityToggle(context, t, on, [guarded, on](bool took) {
                // Only a refused switch with a living box is reset, to the opposite of what was
                // asked.
                if (!took && guarded) loadSwitch(guarded, !on);
            });
        });
        ++i;
    }

    autosaveGroup = new QGroupBox(this);
    auto *autosave = new QGridLayout(autosaveGroup);
    timedSaveBox = new QCheckBox(QStringLiteral("定时保存"), autosaveGroup);
    intervalSaveBox = new QCheckBox(QStringLiteral("间隔保存"), autosaveGroup);
    saveTime = edit(autosaveGroup, u"03:00:00", 90);
    saveInterval = edit(autosaveGroup, u"1440", 60);
    autosave->addWidget(timedSaveBox, 0, 0);
    autosave->addWidget(captionAround(autosaveGroup, QStringLiteral("保存时间："), saveTime), 0, 1);
    autosave->addWidget(intervalSaveBox, 1, 0);
    autosave->addWidget(captionAround(autosaveGroup, QStringLiteral("间隔时间：        分钟"), saveInterval),
                        1, 1);
    autosave->setColumnStretch(2, 1);
    // The save time is read when the box is toggled, so an edit before ticking is what goes out.
    onSwitched(timedSaveBox, this,
               [this, &context](bool on) { return setTimedSave(context, on, saveTime->text()); });
    // Same for the interval: the field's text at toggle time, in minutes as its caption says.
    onSwitched(intervalSaveBox, this,
               [this, &context](bool on) { return setIntervalSave(context, on, saveInterval->text()); });

    layout->addWidget(ipGroup, 0, 0);
    layout->addWidget(securityGroup, 1, 0);
    layout->addWidget(autosaveGroup, 2, 0);
    // The stretch on the empty row 3 keeps the three groups packed at the top.
    layout->setRowStretch(3, 1);
}

// Each field is paired with its own settings key; the pairing, not the layout order, decides what
// is stored.
void BasicConfigTab::registerNetworkFields(StartupFields &fields) const {
    using namespace settings;
    fields.add(methIndex, MethIndex);
    fields.add(methIp, MethIp);
    fields.add(methMask, MethMask);
    fields.add(managementVlan, ManagementVlan);
    fields.add(managementIp, ManagementIp);
    fields.add(managementMask, ManagementMask);
    fields.add(routeIp, DefaultRouteIp);
    fields.add(routeMask, DefaultRouteMask);
    fields.add(routeGateway, DefaultGateway);
}

void BasicConfigTab::registerSwitchFields(StartupFields &fields) const {
    // Box i belongs to SecurityToggles[i] because the constructor appended the boxes in that
    // array's order.
    for (int i = 0; i < securityBoxes.size(); ++i)
        fields.add(securityBoxes[i], settings::other(SecurityToggles[i].key));
    // The autosave switches are stored after the security ones, under their own keys.
    fields.add(timedSaveBox, settings::TimedSave);
    fields.add(intervalSaveBox, settings::IntervalSave);
}

} // namespace tw
