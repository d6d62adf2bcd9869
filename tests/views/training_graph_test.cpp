#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/control_factory.h"
#include "gui/event_road.h"
#include "gui/layout_units.h"
#include "gui/menu_tree.h"
#include "gui/registry_settings.h"
#include "gui/startup.h"
#include "gui/window_list.h"
#include "tests/support/test_workbench.h"
#include "tests/support/training_fixture.h"
#include "tests/support/view_fixture.h"
#include "views/graph_model.h"
#include "views/graph_view.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

// The workbench started on a headless screen from the data files beside
// the test program, with a small network and its pattern set current.
class TrainingGraph : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-training-graph-", folder), 0);
        gCurrentNetwork = MakeMlp({2, 4, 1}, 11);
        gCurrentPatternSet = MakeSet(2, XorRows());
        gEpochCount = 0;
        gEpochs = 10;
        gCrossVerification = 0;
        gTrainingGraphInterval = 1;
    }
    void TearDown() override
    {
        if (gCurrentNetwork) TrnEndAlgorithm(gCurrentNetwork.get());
        TrnBestRelease();
        gCurrentNetwork.reset();
        gCurrentPatternSet.reset();
        GraphClearModelSeries(&gTrainingGraph);
        StopTestWorkbench(folder);
    }
    static void Drive() { DriveWorkbench(); }
    static void Choose(const std::string& path) { ASSERT_TRUE(ChooseMenuItem(path)) << path; }
    fs::path folder;
};

TEST_F(TrainingGraph, BackPropagationDrawsItsErrorAsItTrains)
{
    Choose("&Statistics/&Training Graph...");
    KagParameter* graph = KagFindParameter("training_graph");
    ASSERT_NE(graph, nullptr);
    GraphView* view = GraphViewOf(graph);
    ASSERT_NE(view, nullptr) << "the factory made the graph control";
    ASSERT_GT(view->plotWidth, 100);
    // Placed from (left, top) to the right and bottom offsets inside its window.
    int w = 0, h = 0;
    ASSERT_EQ(KagWindowExtent(graph->location, w, h), 1);
    EXPECT_EQ(view->x, KagUnitsX(graph->left));
    EXPECT_EQ(view->y, KagUnitsY(graph->top));
    EXPECT_EQ(view->x + view->width, w + KagUnitsX(graph->right));
    EXPECT_EQ(view->y + view->height, h + KagUnitsY(graph->bottom));
    Choose("&Train/&Back Propagation...");
    KagParameter* train = KagFindParameter("backprop_train");
    ASSERT_TRUE(plat::is_window(train->control));
    KagRefreshAllControls();
    Drive();
    ASSERT_TRUE(plat::is_enabled(train->control));

    std::vector<int> points, drawn;
    for (int run = 0; run < 4; ++run) {
        pt::click(train->control, {5, 5});
        Drive();
        ASSERT_FALSE(gTrainingGraph.series.empty());
        points.push_back(gTrainingGraph.series[0]->count);
        drawn.push_back(Count(view->plot, LineColour(0)));
    }
    EXPECT_EQ(points, (std::vector<int>{11, 21, 31, 41})) << "a point per epoch";
    EXPECT_EQ(gTrainingGraph.series[0]->pointLimit, kTrainingSeriesPointLimit) << "a run of any length stays bounded";
    for (std::size_t i = 1; i < drawn.size(); ++i) EXPECT_GT(drawn[i], 0);
    // What the epochs drew on the way is what a repaint of the whole run draws.
    const std::vector<plat::Colour> live = Pixels(view->plot);
    plat::invalidate(view->plot, true);
    EXPECT_EQ(Pixels(view->plot), live);

    Choose("&Statistics/&Training Graph...");  // in front of the training window for the picture
    const fs::path artifacts = fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts";
    fs::create_directories(artifacts);
    EXPECT_EQ(pt::save_window_png(view->frame, (artifacts / "training_graph.png").string()), 1);
}

}  // namespace

namespace {

TEST_F(TrainingGraph, AResizedWindowTakesItsGraphAlong)
{
    Choose("&Statistics/&Training Graph...");
    KagParameter* graph = KagFindParameter("training_graph");
    ASSERT_NE(graph, nullptr);
    GraphView* view = GraphViewOf(graph);
    ASSERT_NE(view, nullptr);
    const plat::Window window = plat::get_parent(view->frame);
    const plat::Rect outer = plat::get_window_rect(window);
    const int before = view->width, beforePlot = view->plotWidth;
    plat::move_window(window, 0, 0, outer.width() + 100, outer.height() + 50, true);
    plat::testing::run_until_idle();
    EXPECT_EQ(view->width, before + 100);
    EXPECT_EQ(view->plotWidth, beforePlot + 100);
    const plat::Rect client = plat::get_client_rect(window);
    EXPECT_EQ(view->x + view->width, client.width() + KagUnitsX(graph->right));
}

// A fresh run with longer series names needs a wider key: the graph is laid
// out anew even though its x scale stays as the user set it.
TEST_F(TrainingGraph, AFreshRunWithLongerNamesLaysTheGraphOutAnew)
{
    // The label and the scaling go back for the tests that follow, however this one ends.
    struct Restore {
        ~Restore()
        {
            gTrainingGraphLabel.clear();
            gTrainingGraph.autoscale = 1;
        }
    } restore;
    Choose("&Statistics/&Training Graph...");
    KagParameter* graph = KagFindParameter("training_graph");
    GraphView* view = GraphViewOf(graph);
    ASSERT_NE(view, nullptr);
    pt::click(view->autoBox, {5, 5});  // the user's scales from now on
    Drive();
    ASSERT_EQ(gTrainingGraph.autoscale, 0);
    const int narrowKey = plat::get_window_rect(view->key).width();
    TypeIntoField("training_graph_label", "a label far longer than the subsets' names");
    Choose("&Train/&Back Propagation...");
    pt::click(KagFindParameter("backprop_train")->control, {5, 5});
    Drive();
    ASSERT_FALSE(gTrainingGraph.series.empty());
    EXPECT_GT(view->keyWidth, narrowKey) << "the layout wants a wider key";
    EXPECT_EQ(plat::get_window_rect(view->key).width(), view->keyWidth) << "and the key is that wide";
    EXPECT_EQ(plat::get_window_rect(view->plot).width(), view->plotWidth) << "beside a plot that narrowed for it";
}

}  // namespace
