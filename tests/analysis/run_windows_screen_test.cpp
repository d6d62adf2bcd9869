// The three run windows on the headless screen, driven as a user drives
// them: a classifier of the iris flowers (four measurements in, the species
// out) run on one case and on a vector typed in, in each result kind, the
// results checked against the network's own forward pass; then the results
// over all cases appended to the data, saved through the File menu and read
// back from the file. Every button is clicked where it is drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/run_one.h"
#include "analysis/run_results.h"
#include "documents/netbank_manage.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_commands.h"
#include "engine/cases/case_pipeline.h"
#include "engine/cases/pattern_set.h"
#include "engine/network/forward_pass.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "engine/network/unit_names.h"
#include "engine/training/training_driver.h"
#include "files/pattern_file_path.h"
#include "files/text_pattern_file.h"
#include "gui/kag_parameter.h"
#include "platform/controls/controls.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/input.h"
#include "platform/window.h"
#include "tests/support/test_workbench.h"
#include "views/matrix_model.h"
#include "views/matrix_view.h"

namespace {

namespace fs = std::filesystem;
namespace pt = plat::testing;
const double M = kMissingValue;

// What the network's own forward pass gives for one input vector (raw
// values, one per input variable): the decoded outputs and the unit outputs.
struct ForwardPass {
    std::vector<double> decoded, activations, hidden;
};

ForwardPass RunForward(Network& net, const std::vector<double>& inputs)
{
    NetZeroOutputs(net);
    CaseEncodeInputs(inputs.data(), net.layers[0].outputs.data(), net.io);
    EXPECT_EQ(NetForward(net), 1);
    ForwardPass f;
    f.decoded.assign(static_cast<std::size_t>(net.io.outputs), M);
    gDecodeNetwork = &net;
    // The decoding normalises the output units in place: what kind 1 shows.
    CaseDecodeOutputs(net.OutputLayer().outputs.data(), f.decoded.data(), net.io);
    f.activations = net.OutputLayer().outputs;
    f.hidden = net.layers[1].outputs;
    NetZeroOutputs(net);
    return f;
}

// The root of the case error: the mean square of the coded targets (1 for
// the case's class, 0 for the others) against the normalised output units.
double CaseError(const ForwardPass& f, double target)
{
    double e = 0.0;
    for (std::size_t j = 0; j < f.activations.size(); ++j) {
        const double t = double(j + 1) == target ? 1.0 : 0.0;
        e += (f.activations[j] - t) * (f.activations[j] - t);
    }
    return std::sqrt(e / double(f.activations.size()));
}

// The four result kinds as the forward pass says they read.
std::vector<double> Expected(const Network& net, const ForwardPass& f, int kind)
{
    switch (kind) {
    case kResultActivations: return f.activations;
    case kResultWinnerWeights: {
        const auto& out = f.activations;
        const auto winner = net.io.classifyBy == 1 ? std::max_element(out.begin(), out.end())
                                                   : std::min_element(out.begin(), out.end());
        const LayerConnection& conn = net.OutputLayer().connections[1];
        const double* row = conn.Row(static_cast<int>(winner - out.begin()));
        return std::vector<double>(row, row + conn.sourceUnits);
    }
    case kResultWinnerNumber:
        return {double(std::min_element(f.hidden.begin(), f.hidden.end()) - f.hidden.begin() + 1)};
    default: return f.decoded;
    }
}

class RunWindows : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-run-windows-", folder), 0);
        // Five hidden units: the winner's weights are wider than the three
        // output units, and the winner number is one column.
        OpenIrisWithPerceptron(folder, 5);
        if (HasFatalFailure()) return;
        // Trained a while, so that the classes it gives mean something.
        ASSERT_TRUE(ChooseMenuItem("&Train/&Back Propagation..."));
        KagParameter* train = KagFindParameter("backprop_train");
        ASSERT_TRUE(train && plat::is_window(train->control));
        pt::click(train->control, {5, 5});
        DriveWorkbench();
        ASSERT_EQ(gCurrentNetwork->io.outputs, 1);
        ASSERT_EQ(gCurrentNetwork->OutputLayer().units, 3);
        ASSERT_EQ(gCurrentNetwork->layers[1].units, 5);
        // The winner takes all: every case is given a class.
        gCurrentNetwork->io.accept = 0.0;
        gCurrentNetwork->io.reject = 1.0;
        fs::create_directories(Pictures());
    }
    void TearDown() override
    {
        ResetRunResults();
        gRunonePattern = 1;
        gRunoneOutputsShown.value = gOneoffOutputsShown.value = gOutputsShown.value = 0;
        gCurrentPatternSet.reset();
        gPatternsModified = gNetbankModified = gNetworkModified = 0;
        StopTestWorkbench(folder);
    }
    static fs::path Pictures() { return fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts"; }
    // The control of a record of the window open now.
    static KagParameter* Control(const char* name)
    {
        KagParameter* r = KagFindParameter(name);
        EXPECT_TRUE(r && plat::is_window(r->control)) << name << " is not on the screen";
        return r && plat::is_window(r->control) ? r : nullptr;
    }
    static MatrixModel* Matrix(const char* name)
    {
        KagParameter* r = KagFindParameter(name);
        EXPECT_TRUE(r && MatrixViewOf(r)) << name << " has no view";
        return r && MatrixViewOf(r) ? MatrixModelOf(r) : nullptr;
    }
    // A click near the top left corner of a button, where the pointer
    // lands on the screen (whatever lies on top there takes it).
    static void Click(plat::Window w)
    {
        pt::click(w, {5, 5});
        DriveWorkbench();
    }
    // The points of a control whatever covers it would hide: its middle
    // and each corner, two pixels in.
    static std::vector<plat::Point> Probes(plat::Window w)
    {
        const plat::Rect r = plat::get_client_rect(w);
        const int right = r.width() - 3, bottom = r.height() - 3;
        return {{r.width() / 2, r.height() / 2}, {2, 2}, {right, 2}, {2, bottom}, {right, bottom}};
    }
    // Chooses a result kind in a choice box with the arrow keys.
    static void ChooseKind(const char* name, int kind)
    {
        KagParameter* r = Control(name);
        ASSERT_NE(r, nullptr);
        plat::set_focus(r->control);
        for (int i = 0; i < 3; ++i) pt::key(r->control, plat::key::up);
        for (int i = 0; i < kind; ++i) pt::key(r->control, plat::key::down);
        DriveWorkbench();
        EXPECT_EQ(plat::combo::current(r->control), kind) << name;
    }
    // Types values into the cells of a one-row matrix on the screen, from
    // the first on: a click on a cell and Home to the first, then Enter after each value
    // moves on to the next (the view scrolls to it); an empty text skips a
    // cell with the arrow key.
    static void TypeCells(const char* name, const std::vector<std::string>& texts)
    {
        KagParameter* r = KagFindParameter(name);
        MatrixView* view = MatrixViewOf(r);
        ASSERT_NE(view, nullptr);
        int x = 0, y = 0;
        MatrixCellPosition(MatrixModelOf(r), view, view->firstColumn, &x, &y);
        pt::click(view->grid, {x + 5, y + 5});
        pt::key(view->grid, plat::key::home);
        DriveWorkbench();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].empty()) {
                pt::key(view->grid, plat::key::right);
            } else {
                pt::type_text(view->grid, texts[i]);
                pt::key(view->grid, plat::key::enter);
            }
            DriveWorkbench();
        }
    }
    static void TypeField(const char* name, const std::string& text)
    {
        KagParameter* r = Control(name);
        ASSERT_NE(r, nullptr);
        plat::edit::set_selection(r->control, 0, -1);
        pt::type_text(r->control, text);
        pt::key(r->control, plat::key::enter);
        DriveWorkbench();
    }
    static double Cell(MatrixModel* m, int row, int column) { return *m->cell(m, row * m->columns + column); }
    static std::string Text(MatrixModel* m, int row, int column)
    {
        std::string text;
        m->formatCell(m, row * m->columns + column, text);
        return text;
    }
    static std::string Title(MatrixModel* m, int column)
    {
        const char* t = m->columnName(m, column);
        return t ? t : "";
    }
    static std::vector<double> Row(MatrixModel* m, int row)
    {
        std::vector<double> v;
        for (int c = 0; c < m->columns; ++c) v.push_back(Cell(m, row, c));
        return v;
    }
    // The titles a result kind's columns carry.
    static std::vector<std::string> Titles(int kind)
    {
        const Network& net = *gCurrentNetwork;
        std::vector<std::string> t;
        switch (kind) {
        case kResultActivations:
            for (int j = 0; j < 3; ++j) t.push_back(NetUnitName(&net, 2, j));
            break;
        case kResultWinnerWeights:
            for (int j = 0; j < 5; ++j) t.push_back(NetUnitName(&net, 1, j));
            break;
        case kResultWinnerNumber: t.push_back("Winner"); break;
        default: t.push_back("species");
        }
        return t;
    }
    static void ExpectRowNear(const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
    {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " column " << i;
    }
    static std::vector<double> CaseInputs(int c)
    {
        std::vector<double> x;
        for (int v = 0; v < 4; ++v) x.push_back(gCurrentPatternSet->Value(c, v));
        return x;
    }
    fs::path folder;
};

const char* const kKindNames[] = {"outputs", "activations", "winner weights", "winner number"};

TEST_F(RunWindows, OneCaseShowsEachResultKindAsTheForwardPassGivesIt)
{
    ASSERT_TRUE(ChooseMenuItem("&Run/&Single Case..."));
    KagParameter* run = Control("runone_run");
    ASSERT_NE(run, nullptr);
    pt::save_screen_png((Pictures() / "run-single-case.png").string());
    // A versicolor, a virginica and a setosa.
    for (int c : {60, 120, 7}) {
        TypeField("runone_pattern", std::to_string(c));
        ASSERT_EQ(gRunonePattern, c);
        const ForwardPass f = RunForward(*gCurrentNetwork, CaseInputs(c - 1));
        const double target = gCurrentPatternSet->Value(c - 1, 4);
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(std::string("case ") + std::to_string(c) + ", " + kKindNames[kind]);
            ChooseKind("runone_outputs_shown", kind);
            gRunoneError = -1.0;
            Click(run->control);
            ASSERT_NE(gRunoneError, -1.0) << "the Run button did not run";
            if (c == 60)
                pt::save_window_png(plat::get_parent(run->control),
                                    (Pictures() / ("run-single-case-kind-" + std::to_string(kind) + ".png")).string());
            MatrixModel* in = Matrix("runone_inputs_matrix");
            MatrixModel* out = Matrix("runone_outputs_matrix");
            ASSERT_TRUE(in && out);
            ExpectRowNear(Row(in, 0), CaseInputs(c - 1), "inputs");
            const std::vector<double> expected = Expected(*gCurrentNetwork, f, kind);
            ASSERT_EQ(out->columns, static_cast<int>(expected.size()));
            ASSERT_EQ(out->rows, kind == kResultOutputs ? 3 : 1);
            ExpectRowNear(Row(out, 0), expected, "results");
            const std::vector<std::string> titles = Titles(kind);
            for (int j = 0; j < out->columns; ++j) EXPECT_EQ(Title(out, j), titles[j]) << "column " << j;
            if (kind == kResultOutputs) {
                // Output, target and error rows: the class names and a verdict.
                static const char* const species[] = {"setosa", "versicolor", "virginica"};
                ASSERT_NE(f.decoded[0], M) << "the trained network names a class";
                EXPECT_EQ(Text(out, 0, 0), species[int(f.decoded[0]) - 1]);
                EXPECT_EQ(Text(out, 1, 0), species[int(target) - 1]);
                EXPECT_EQ(Text(out, 2, 0), f.decoded[0] == target ? "Right" : "Wrong");
            } else if (kind == kResultWinnerNumber) {
                EXPECT_EQ(Text(out, 0, 0), std::to_string(int(expected[0])));
            }
        }
        EXPECT_NEAR(gRunoneError, CaseError(f, target), 1e-12) << "case " << c;
    }
}

TEST_F(RunWindows, AVectorTypedInRunsInEachResultKind)
{
    ASSERT_TRUE(ChooseMenuItem("&Run/&One-off Case..."));
    KagParameter* run = Control("oneoff_test");
    KagParameter* clear = Control("oneoff_clear");
    ASSERT_TRUE(run && clear);
    MatrixModel* in = Matrix("oneoff_inputs_matrix");
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(in->columns, 4);
    EXPECT_EQ(Title(in, 0), "sepal_length");
    EXPECT_EQ(Title(in, 3), "petal_width");
    pt::save_screen_png((Pictures() / "run-one-off-case.png").string());
    // Measurements of no flower in the set; then one of them unknown, then
    // all of them (each unknown input takes its substitute).
    const std::vector<std::string> typed = {"6.3", "2.6", "4.9", "1.6"};
    TypeCells("oneoff_inputs_matrix", typed);
    std::vector<double> x = {6.3, 2.6, 4.9, 1.6};
    ASSERT_EQ(gOneoffInputs, x);
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 1) {
            TypeCells("oneoff_inputs_matrix", {"", "", "?"});
            x[2] = M;
            ASSERT_EQ(gOneoffInputs, x);
            EXPECT_EQ(Text(in, 0, 2), "?");
        } else if (pass == 2) {
            Click(clear->control);
            x.assign(4, M);
            ASSERT_EQ(gOneoffInputs, x) << "Clear did not clear";
            for (double v : gOneoffOutputs) EXPECT_EQ(v, M);
        }
        const ForwardPass f = RunForward(*gCurrentNetwork, x);
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(std::string("pass ") + std::to_string(pass) + ", " + kKindNames[kind]);
            ChooseKind("oneoff_outputs_shown", kind);
            MatrixModel* out = Matrix("oneoff_outputs_matrix");
            ASSERT_NE(out, nullptr);
            const std::vector<double> expected = Expected(*gCurrentNetwork, f, kind);
            // A new choice runs the vector at once; Run runs it again.
            if (pass > 0 || kind > 0) ExpectRowNear(Row(out, 0), expected, "results of the choice");
            std::fill(gOneoffOutputs.begin(), gOneoffOutputs.end(), -7.0);
            Click(run->control);
            ASSERT_EQ(out->rows, 1);
            ASSERT_EQ(out->columns, static_cast<int>(expected.size()));
            ExpectRowNear(Row(out, 0), expected, "results of Run");
            const std::vector<std::string> titles = Titles(kind);
            for (int j = 0; j < out->columns; ++j) EXPECT_EQ(Title(out, j), titles[j]) << "column " << j;
            if (kind == kResultOutputs && f.decoded[0] != M) {
                static const char* const species[] = {"setosa", "versicolor", "virginica"};
                EXPECT_EQ(Text(out, 0, 0), species[int(f.decoded[0]) - 1]);
            }
        }
    }
}

double SixDigits(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lg", x);
    return std::strtod(text, nullptr);
}

// The new variables of one pass in one result kind, with the values the
// forward pass gives case by case.
struct NewVariable {
    std::string name;
    std::vector<std::string> labels;
    std::vector<double> values;
};

TEST_F(RunWindows, ResultsOfEachKindAreAppendedToTheDataAndSaved)
{
    PatternSet& set = *gCurrentPatternSet;
    const int first = set.variables;
    ASSERT_EQ(first, 5);
    std::vector<NewVariable> expected;
    std::vector<ForwardPass> passes;
    for (int c = 0; c < set.cases; ++c) passes.push_back(RunForward(*gCurrentNetwork, CaseInputs(c)));
    ASSERT_TRUE(ChooseMenuItem("&Run/&Data Set..."));
    KagParameter* run = Control("runall_run");
    KagParameter* append = Control("results_to_data");
    ASSERT_TRUE(run && append);
    pt::save_screen_png((Pictures() / "run-data-set.png").string());
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kKindNames[kind]);
        ChooseKind("outputs_shown", kind);
        ResetRunResults();
        Click(run->control);
        MatrixModel* results = Matrix("runall_results_matrix");
        ASSERT_NE(results, nullptr);
        ASSERT_EQ(results->rows, set.cases) << "the Run button did not run";
        pt::save_window_png(plat::get_parent(run->control),
                            (Pictures() / ("run-data-set-kind-" + std::to_string(kind) + ".png")).string());
        const int width = static_cast<int>(Expected(*gCurrentNetwork, passes[0], kind).size());
        ASSERT_EQ(results->columns, kind == kResultOutputs ? 3 * 1 + 1 : width);
        std::vector<std::string> titles = Titles(kind);
        if (kind == kResultOutputs) titles = {"species", "Target species", "Error species", "Case error"};
        for (int j = 0; j < results->columns; ++j) EXPECT_EQ(Title(results, j), titles[j]) << "column " << j;
        std::vector<NewVariable> added(kind == kResultOutputs ? 3 : width);
        for (int c = 0; c < set.cases; ++c) {
            const std::vector<double> e = Expected(*gCurrentNetwork, passes[c], kind);
            for (int j = 0; j < width; ++j) {
                EXPECT_NEAR(Cell(results, c, j), e[j], 1e-12) << "case " << c + 1 << " column " << j;
                added[j].values.push_back(e[j]);
            }
            if (kind != kResultOutputs) continue;
            const double target = set.Value(c, 4);
            added[1].values.push_back(e[0] == M ? M : e[0] == target ? 2.0 : 1.0);
            added[2].values.push_back(CaseError(passes[c], target));
        }
        switch (kind) {
        case kResultOutputs:
            added[0].name = "PR_speci";
            added[0].labels = {"setosa", "versicolor", "virginica"};
            added[1].name = "E_specie";
            added[1].labels = {"Wrong", "Right"};
            added[2].name = "RMSERROR";
            break;
        case kResultActivations:
            for (int j = 0; j < width; ++j) added[j].name = "OUT" + std::to_string(j + 1);
            break;
        case kResultWinnerWeights:
            for (int j = 0; j < width; ++j) {
                std::string name = "CB_" + titles[j];
                for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? std::toupper(ch) : '_';
                added[j].name = name.substr(0, 8);
            }
            break;
        default: added[0].name = "WINNER";
        }
        Click(append->control);
        ASSERT_EQ(set.variables, first + static_cast<int>(expected.size() + added.size()))
            << "the Append button did not append";
        expected.insert(expected.end(), added.begin(), added.end());
    }
    // Appending gave up the results shown; Append again runs the pass
    // itself and adds the winners a second time, under the same name.
    EXPECT_EQ(MatrixModelOf(KagFindParameter("runall_results_matrix"))->rows, 0);
    Click(append->control);
    ASSERT_EQ(set.variables, first + static_cast<int>(expected.size()) + 1);
    expected.push_back(expected.back());
    EXPECT_EQ(set.inputs, 4);
    EXPECT_EQ(set.outputs, 1);
    EXPECT_EQ(gPatternsModified, 1);

    // Saved under a new name through the File menu's dialog; the empty
    // network set is not saved with it.
    const fs::path saved = folder / ("results-" + std::to_string(getpid()) + ".pat");
    pt::answer_modal([saved](plat::Window dlg) {
        plat::Window name = plat::dialog_item(dlg, plat::file_dialog_name);
        plat::edit::set_selection(name, 0, -1);
        pt::type_text(name, saved.string());
        pt::key(name, plat::key::enter);
    });
    // Two questions, both declined: whether the trained network goes into
    // the network set, and whether that set is saved beside the patterns.
    std::vector<std::string> boxes;
    for (int i = 0; i < 2; ++i)
        pt::answer_modal([&boxes](plat::Window box) {
            boxes.push_back(pt::message_box_text(box));
            pt::click(pt::message_box_button(box, plat::answer_no), {5, 5});
        });
    ASSERT_TRUE(ChooseMenuItem("&File/Save Pattern Set A&s..."));
    EXPECT_EQ(pt::modal_answers_left(), 0);
    EXPECT_EQ(pt::modal_loops_abandoned(), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("network set"), std::string::npos) << boxes[0];
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(gPatternsModified, 0);

    PatternSet back;
    gPatternFilePath = saved.string();
    ASSERT_EQ(PatLoadTextFile(back), 1);
    ASSERT_EQ(back.variables, first + static_cast<int>(expected.size()));
    ASSERT_EQ(back.cases, set.cases);
    EXPECT_EQ(back.inputs, 4);
    EXPECT_EQ(back.outputs, 1);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const int v = first + static_cast<int>(k);
        const NewVariable& n = expected[k];
        SCOPED_TRACE("variable " + std::to_string(v + 1) + " " + n.name);
        EXPECT_EQ(back.names[v], n.name);
        EXPECT_EQ(back.inputFlags[v], 0);
        EXPECT_EQ(back.outputFlags[v], 0);
        EXPECT_EQ(back.nominalLists[v], n.labels);
        ASSERT_EQ(n.values.size(), static_cast<std::size_t>(back.cases));
        for (int c = 0; c < back.cases; ++c) {
            const double want = n.values[c];
            // The text file keeps every digit the set held; the results
            // themselves agree with the ones worked out here to six digits.
            EXPECT_EQ(back.Value(c, v), set.Value(c, v)) << "case " << c + 1;
            const double read = back.Value(c, v);
            EXPECT_EQ(read == M ? M : SixDigits(read), want == M ? M : SixDigits(want)) << "case " << c + 1;
        }
    }
}

// Nothing in the three windows covers any part of a button, field or
// choice: the pointer over its middle or a corner finds the control itself.
TEST_F(RunWindows, EveryControlOfTheRunWindowsTakesThePointer)
{
    struct Window {
        const char* menu;
        const char* picture;
        std::vector<const char*> controls;
    };
    const std::vector<Window> windows = {
        {"&Run/&Single Case...", "single-case", {"runone_pattern", "runone_outputs_shown", "runone_run"}},
        {"&Run/&One-off Case...", "one-off-case", {"oneoff_outputs_shown", "oneoff_test", "oneoff_clear"}},
        {"&Run/&Data Set...", "data-set", {"outputs_shown", "runall_run", "results_to_data"}},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.menu);
        ASSERT_TRUE(ChooseMenuItem(w.menu));
        KagParameter* any = Control(w.controls[0]);
        ASSERT_NE(any, nullptr);
        const plat::Window child = plat::get_parent(any->control);
        pt::save_window_png(child, (Pictures() / (std::string("run-windows-") + w.picture + ".png")).string());
        for (const char* name : w.controls) {
            KagParameter* r = Control(name);
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(plat::is_visible(r->control)) << name;
            const plat::Rect box = plat::get_client_rect(r->control);
            EXPECT_GT(box.width(), 0) << name;
            EXPECT_GT(box.height(), 0) << name;
            for (const plat::Point p : Probes(r->control)) {
                const plat::Window at = plat::window_from_point(plat::client_to_screen(r->control, p));
                EXPECT_TRUE(at == r->control || plat::is_child(r->control, at))
                    << name << " is covered at " << p.x << "," << p.y << " by a " << plat::get_class_name(at);
            }
        }
    }
}

}  // namespace
