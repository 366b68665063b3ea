/*
 * Shows the ONTs' optical power. The controls choose a scope (port, board or chassis), the
 * thresholds and the schedule. The reading object reads through the sink and keeps the history,
 * and its result fills a colour-coded grid, a bar chart of receive levels and a per-ONT trend. A
 * reading starts from the button or from the periodic timer, both through begin; when the reading
 * ends it calls finished, which updates the buttons, the status text, the grid and the chart.
 * Edits to the thresholds, the period and the retention are written to the settings at once. The
 * grid's proxy drives the bar chart, and its current row drives the trend chart.
 */
#include "monitor/OpticalPage.h"

#include <algorithm>

#include "admin/OntDataExtraction.h"
#include "common/CommandSink.h"
#include "common/GridModel.h"
#include "common/GridSortFilter.h"
#include "common/InputCheck.h"
#include "common/Operator.h"
#include "common/PageContext.h"
#include "common/Settings.h"
#include "common/SettingsStore.h"
#include "monitor/OpticalLevelChartWidget.h"
#include "monitor/OpticalTable.h"
#include "monitor/OpticalTrendWidget.h"
#include "widgets/GridPanelWidget.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace tw {

namespace {

// The grid with each row's colour: red for 过低 and 过载, amber for 偏低, grey text for offline.
class OpticalGridModel : public GridModel {
  public:
    OpticalGridModel(QObject *parent) : GridModel(opticalColumns(), parent) {}
    // severities and offline are filled by showEntries in step with the rows, one entry per row; a
    // row beyond them is drawn with the base model's colours.
    std::vector<Severity> severities;
    std::vector<bool> offline;

    QVariant data(const QModelIndex &index, int role) const override {
        const size_t r = size_t(index.row());
        // Only the size of severities is checked, because offline is filled alongside it and so
        // the same index is valid there too.
        if (index.isValid() && r < severities.size()) {
            if (role == Qt::BackgroundRole && severities[r] == Severity::Red)
                return QBrush(QColor(0xF4, 0xB4, 0xAE));
            if (role == Qt::BackgroundRole && severities[r] == Severity::Amber)
                return QBrush(QColor(0xFF, 0xDE, 0x8A));
            if (role == Qt::ForegroundRole && offline[r]) return QBrush(QColor(0x80, 0x80, 0x80));
        }
        return GridModel::data(index, role);
    }
};

// Falls back to `low` for unreadable text and for a value out of range; for example, a stored slot
// of "30" with the range 0 to 22 gives 0.
int settingInt(const SettingsStore &s, const Setting &setting, int low, int high) {
    bool ok = false;
    const int v = s.read(setting).trimmed().toInt(&ok);
    return ok && v >= low && v <= high ? v : low;
}

// The range is -60 to 20 dBm in steps of 0.5, shown with one decimal; the spin box clamps a stored
// value that lies outside it.
QDoubleSpinBox *dbmField(QWidget *parent, double value) {
    auto *f = new QDoubleSpinBox(parent);
    f->setRange(-60, 20);
    f->setDecimals(1);
    f->setSingleStep(0.5);
    f->setSuffix(QStringLiteral(" dBm"));
    f->setValue(value);
    return f;
}

} // namespace

OpticalPage::OpticalPage(PageContext &context, const GridModel &ontList, QWidget *parent)
    : QWidget(parent), context_(context), history_(RunDirectory{runDirectoryOf(context)}),
      reading_(context.sink, &history_, &ontList), limits_(readThresholds(context.settings)) {
    auto *layout = new QVBoxLayout(this);
    // The controls are built first because the steps below read retentionField and periodField.
    layout->addWidget(buildControls());

    auto *model = new OpticalGridModel(this);
    // The model is stored through its base type; showEntries casts it back to OpticalGridModel,
    // which is valid only because of this assignment.
    grid = model;
    gridPanel = new GridPanelWidget(*grid, QStringLiteral("OpticalGrid"), -1, this);
    auto *menu = new QMenu(this);
    menu->addAction(gridPanel->copyAction);
    menu->addAction(gridPanel->exportAction);
    connect(gridPanel->view, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &pos) { menu->popup(gridPanel->view->viewport()->mapToGlobal(pos)); });
    levelChart = new OpticalLevelChartWidget(this);
    trendChart = new OpticalTrendWidget(this);
    auto *charts = new QSplitter(Qt::Horizontal, this);
    charts->addWidget(levelChart);
    charts->addWidget(trendChart);
    charts->setStretchFactor(0, 1);
    charts->setStretchFactor(1, 1);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(gridPanel);
    split->addWidget(charts);
    // The charts take as much height as the grid: their bars and axes need it to be read.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    // A bar carries its source row, and selectSourceRow maps it through the proxy to select that
    // row.
    connect(levelChart, &OpticalLevelChartWidget::barClicked, this,
            [this](int row) { selectSourceRow(gridPanel->view, row); });
    connect(gridPanel->view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &) { showTrendOf(currentSourceRow(gridPanel->view)); });
    // The bars follow the grid's order and filter, redrawn once per event-loop turn however many
    // ranges a filter change removes and inserts.
    const auto queueChart = [this] {
        if (chartQueued_) return;
        chartQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            chartQueued_ = false;
            refreshChart();
        });
    };
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(gridPanel->proxy, signal, this, queueChart);
    connect(gridPanel->proxy, &QAbstractItemModel::layoutChanged, this, queueChart);

    reading_.progress = [this](int done, int total) {
        progressLabel->setText(readingProgressText(done, total));
    };
    reading_.finished = [this](const OpticalResult &r) { finished(r); };
    // The value is taken from the field, which has already clamped the stored value, so the
    // reading keeps what the control shows.
    reading_.retentionDays = retentionField->value();
    periodicTimer.setObjectName(QStringLiteral("OpticalPeriodicTimer"));
    connect(&periodicTimer, &QTimer::timeout, this, &OpticalPage::periodicTick);
    // The timer starts from the stored period; a period of 0 leaves it stopped.
    applyPeriod(periodField->value());
    // The chart is drawn once before any reading, so it starts out empty.
    refreshChart();
}

OpticalPage::~OpticalPage() = default;

QWidget *OpticalPage::buildControls() {
    auto *box = new QGroupBox(QStringLiteral("光功率"), this);
    auto *g = new QGridLayout(box);
    const SettingsStore &s = context_.settings;
    scopeKind = new QComboBox(box);
    scopeKind->addItems({QStringLiteral("端口"), QStringLiteral("单板"), QStringLiteral("整框")});
    auto spin = [box](int high, int value) {
        auto *f = new QSpinBox(box);
        f->setRange(0, high);
        f->setValue(value);
        return f;
    };
    // Each stored position is read with the same bounds as its spin box, so an unusable value
    // starts the field at 0.
    frameField = spin(7, settingInt(s, settings::Frame, 0, 7));
    slotField = spin(22, settingInt(s, settings::Slot, 0, 22));
    portField = spin(15, settingInt(s, settings::Port, 0, 15));
    readButton = new QPushButton(QStringLiteral("读取"), box);
    stopButton = new QPushButton(QStringLiteral("中断"), box);
    stopButton->setEnabled(false);
    progressLabel = new QLabel(box);
    // The add lambda shares this column counter, and it is reset to 0 before the second row.
    int column = 0;
    auto add = [&](int row, const QString &caption, QWidget *field) {
        if (!caption.isEmpty()) g->addWidget(new QLabel(caption, box), row, column++);
        g->addWidget(field, row, column++);
    };
    add(0, QStringLiteral("范围："), scopeKind);
    add(0, QStringLiteral("框："), frameField);
    add(0, QStringLiteral("槽："), slotField);
    add(0, QStringLiteral("端口："), portField);
    add(0, {}, readButton);
    add(0, {}, stopButton);
    // The progress text takes the three columns after the last button.
    g->addWidget(progressLabel, 0, column, 1, 3);

    tooLowField = dbmField(box, limits_.tooLow);
    lowField = dbmField(box, limits_.low);
    overloadField = dbmField(box, limits_.overload);
    periodField = spin(MaxPeriodMinutes, readPeriodMinutes(s));
    // 0 is the spin box's minimum, so that value shows as "关闭", which applyPeriod treats as off.
    periodField->setSpecialValueText(QStringLiteral("关闭"));
    periodField->setSuffix(QStringLiteral(" 分钟"));
    retentionField = spin(MaxRetentionDays, readRetentionDays(s));
    retentionField->setMinimum(1);
    retentionField->setSuffix(QStringLiteral(" 天"));
    column = 0;
    add(1, QStringLiteral("过低低于："), tooLowField);
    add(1, QStringLiteral("偏低低于："), lowField);
    add(1, QStringLiteral("过载高于："), overloadField);
    add(1, QStringLiteral("周期读取："), periodField);
    add(1, QStringLiteral("历史保留："), retentionField);
    summaryLabel = new QLabel(box);
    summaryLabel->setObjectName(QStringLiteral("OpticalSummary"));
    g->addWidget(summaryLabel, 2, 0, 1, -1);
    // An extra stretching column past the last field keeps the fields at their natural width on
    // the left.
    g->setColumnStretch(g->columnCount(), 1);

    auto enableFields = [this](int kind) {
        // The combo box's index is compared with OpticalScope's kinds: chassis disables the slot
        // and port fields, and board keeps only the slot.
        slotField->setEnabled(kind != OpticalScope::Chassis);
        portField->setEnabled(kind == OpticalScope::Port);
    };
    connect(scopeKind, &QComboBox::currentIndexChanged, this, enableFields);
    connect(readButton, &QPushButton::clicked, this, [this] { readNow(); });
    connect(stopButton, &QPushButton::clicked, this, [this] {
        reading_.interrupt();
        // Interrupting only asks the reading to stop; finished later replaces this text with the
        // final status.
        progressLabel->setText(progressLabel->text() + QStringLiteral("（正在中断）"));
    });
    for (QDoubleSpinBox *f : {tooLowField, lowField, overloadField})
        connect(f, &QDoubleSpinBox::valueChanged, this, &OpticalPage::thresholdsEdited);
    connect(periodField, &QSpinBox::valueChanged, this, [this](int minutes) {
        context_.settings.write(settings::OpticalPeriod, QString::number(minutes));
        applyPeriod(minutes);
    });
    connect(retentionField, &QSpinBox::valueChanged, this, [this](int days) {
        reading_.retentionDays = days;
        context_.settings.write(settings::OpticalRetention, QString::number(days));
    });
    return box;
}

OpticalScope OpticalPage::scope() const {
    // The kind is taken straight from the combo box's index, so the items "端口", "单板" and "整框" must
    // follow the order of OpticalScope::Kind.
    return {OpticalScope::Kind(scopeKind->currentIndex()), frameField->value(), slotField->value(),
            portField->value()};
}

bool OpticalPage::readNow() {
    // While a reading is running, a second request returns false quietly and shows no notice.
    if (reading_.running()) return false;
    // begin fails only when reading_.start refused to begin, which is told to the operator as not
    // connected.
    if (!begin()) {
        context_.op.notice(NotConnectedNotice, ErrorBoxTitle, BoxIcon::Error);
        return false;
    }
    return true;
}

bool OpticalPage::periodicTick() {
    // The operator's own commands go first: this tick is skipped, the next one tries again.
    if (reading_.running() || !context_.sink.idle()) {
        progressLabel->setText(QStringLiteral("周期读取已跳过：命令行忙"));
        return false;
    }
    return begin();
}

bool OpticalPage::begin() {
    if (!reading_.start(scope())) return false;
    // A reading that could not begin (no such PON board) has already finished.
    if (reading_.running()) {
        readButton->setEnabled(false);
        stopButton->setEnabled(true);
        progressLabel->setText(QStringLiteral("正在读取 %1 …").arg(scope().text()));
    }
    return true;
}

void OpticalPage::finished(const OpticalResult &r) {
    readButton->setEnabled(true);
    stopButton->setEnabled(false);
    last_ = r;
    const QString read = readingProgressText(r.portsRead, r.portsTotal);
    // A reading whose history could not be kept is not complete.
    const QString done = r.storeError.isEmpty() ? QStringLiteral("读取完成：")
                                                : QStringLiteral("已读取，历史未保存（") + r.storeError +
                                                      QStringLiteral("）：");
    // For example, a completed reading with no store error shows "读取完成：" followed by the progress
    // text for portsRead of portsTotal.
    QString status = r.status == OpticalResult::Done          ? done + read
                     : r.status == OpticalResult::Interrupted ? QStringLiteral("已中断：") + read
                                                              : QStringLiteral("读取失败：") + r.reason;
    // The reason is appended unless it only repeats "已中断".
    if (r.status == OpticalResult::Interrupted && !r.reason.isEmpty() && r.reason != QStringLiteral("已中断"))
        status += QStringLiteral("（") + r.reason + QStringLiteral("）");
    if (!r.portFailures.isEmpty()) {
        status += QStringLiteral("，%1 个端口未读取").arg(r.portFailures.size());
        if (context_.report)
            context_.report(QStringLiteral("光功率未读取的端口：") +
                            r.portFailures.join(QStringLiteral("；")));
    }
    // unsaved_ remembers a failed save across readings, so a later successful save can be
    // reported.
    if (!r.storeError.isEmpty()) {
        unsaved_ = true;
        if (context_.report) context_.report(QStringLiteral("光功率历史未保存：") + r.storeError);
    } else if (unsaved_ && std::any_of(r.entries.begin(), r.entries.end(),
                                        [](const OpticalEntry &e) { return !e.offline; })) {
        // The status bar's "未保存" is over once a reading is kept again.
        unsaved_ = false;
        if (context_.report) context_.report(QStringLiteral("光功率历史已保存"));
    }
    progressLabel->setText(status);
    // A failed reading with no entries leaves the previous grid and chart on screen.
    if (r.status != OpticalResult::Failed || !r.entries.empty()) {
        entries_ = r.entries;
        showEntries();
    }
    emit readingFinished();
}

void OpticalPage::showEntries() {
    auto *model = static_cast<OpticalGridModel *>(grid);
    QList<GridRow> rows;
    rows.reserve(qsizetype(entries_.size()));
    // The colour vectors are refilled before replaceRows, so every repaint triggered by the new
    // rows finds them the same length as the rows.
    model->severities.clear();
    model->offline.clear();
    for (const OpticalEntry &e : entries_) {
        rows.append(GridRow(opticalEntryCells(e, limits_)));
        model->severities.push_back(opticalSeverity(e, limits_));
        model->offline.push_back(e.offline);
    }
    model->replaceRows(std::move(rows));
    summaryLabel->setText(summaryText(summarize(entries_, limits_)));
    // Called directly so that the bars take new limits at once, even when no row moves.
    refreshChart();
}

void OpticalPage::refreshChart() {
    QList<OpticalLevelChartWidget::Bar> bars;
    int withLevel = 0;
    const GridSortFilter *proxy = gridPanel->proxy;
    for (int i = 0; i < proxy->rowCount(); ++i) {
        // Proxy rows are mapped to source rows, because entries_ is indexed in the source model's
        // order.
        const int row = proxy->mapToSource(proxy->index(i, 0)).row();
        if (row < 0 || size_t(row) >= entries_.size()) continue;
        const OpticalEntry &e = entries_[size_t(row)];
        // Offline entries and entries without a receive level get no bar and are not counted.
        if (e.offline || !e.row.rxPower) continue;
        ++withLevel;
        // withLevel counts every entry that has a level, while at most MaxBars bars are built; the
        // chart gets both.
        if (bars.size() < OpticalLevelChartWidget::MaxBars)
            bars.append({QStringLiteral("%1-%2").arg(e.row.portText()).arg(e.row.ontId), *e.row.rxPower,
                         opticalSeverity(e, limits_), row});
    }
    levelChart->showBars(bars, limits_, withLevel);
}

void OpticalPage::thresholdsEdited() {
    const OpticalThresholds edited{tooLowField->value(), lowField->value(), overloadField->value()};
    // When the thresholds are out of order, nothing is stored, limits_ stays as it was and the
    // grid keeps its colours.
    if (!thresholdsInOrder(edited)) {
        summaryLabel->setText(QStringLiteral("门限须满足：过低 < 偏低 < 过载，未保存。"));
        return;
    }
    const auto store = [this](const Setting &s, double now, double before) {
        // Only changed limits are written, so editing one field leaves the other two stored values
        // untouched.
        if (now != before) context_.settings.write(s, QString::number(now));
    };
    store(settings::OpticalTooLow, edited.tooLow, limits_.tooLow);
    store(settings::OpticalLow, edited.low, limits_.low);
    store(settings::OpticalOverload, edited.overload, limits_.overload);
    limits_ = edited;
    showEntries();
}

void OpticalPage::applyPeriod(int minutes) {
    if (minutes > 0)
        periodicTimer.start(minutes * 60 * 1000);
    else
        periodicTimer.stop();
}

OpticalHistory *OpticalPage::openHistory() {
    // The history is opened on the first trend; if opening fails, it is tried again on the next
    // request.
    return history_.isOpen() || history_.open() ? &history_ : nullptr;
}

void OpticalPage::showTrendOf(int row) {
    // currentSourceRow can give a row outside entries_, such as when there is no current row; such
    // a row shows nothing.
    if (row < 0 || size_t(row) >= entries_.size()) return;
    const OpticalEntry &e = entries_[size_t(row)];
    const QString title = QStringLiteral("%1 ONT %2 光功率趋势").arg(e.row.portText()).arg(e.row.ontId);
    // The serial number is the history's key, so without it no trend can be looked up.
    if (e.serial.isEmpty())
        return trendChart->showTrend(title, {}, QStringLiteral("ONT列表中没有它的序列号，无历史可查"));
    OpticalHistory *h = openHistory();
    if (!h)
        return trendChart->showTrend(title, {}, QStringLiteral("历史数据库无法打开：") + history_.error());
    const std::vector<OpticalTrendPoint> points = h->trend(e.serial);
    trendChart->showTrend(title + QStringLiteral("（") + e.serial + QStringLiteral("）"), points,
                          points.empty() ? QStringLiteral("尚无历史读数") : QString());
}

} // namespace tw
