// The cluster scatter of the iris example in the real workbench on a
// headless screen: opened from its menu, plotted with its button, kept as a
// picture and probed by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/cluster_scatter.h"
#include "documents/new_network_commit.h"
#include "documents/pattern_commands.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/messages.h"
#include "engine/network/net_design.h"
#include "engine/network/network.h"
#include "files/pattern_file_path.h"
#include "gui/event_road.h"
#include "gui/menu_tree.h"
#include "platform/services/clipboard.h"
#include "tests/support/metafile_readers.h"
#include "tests/support/test_workbench.h"
#include "tests/support/view_fixture.h"
#include "views/scatter_view.h"
#include "views/shell_window.h"
#include "views/view_export.h"

namespace {

namespace fs = std::filesystem;
using namespace view_test;

class ClusterScatterScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(StartTestWorkbench("sorvex-cluster-scatter-", folder), 0);
        // Opened as the user opens it, so that the set's default group is chosen.
        gClusterGroupby = 1;
        gPatternFilePath = std::string(SORVEX_SOURCE_DIR) + "/examples/iris.pat";
        ASSERT_EQ(PatLoadByExtension(), 1);
        DriveWorkbench();
    }
    void TearDown() override
    {
        ScatterFreeModelSeries(&gPatternScatter);
        gCurrentPatternSet.reset();
        StopTestWorkbench(folder);
    }
    static void Choose(const std::string& path) { ASSERT_TRUE(ChooseMenuItem(path)) << path; }
    fs::path folder;
};

TEST_F(ClusterScatterScreen, IrisPetalsFallIntoThreeColouredGroups)
{
    EXPECT_EQ(gClusterGroupby, 5) << "the species, the labelled output";
    Choose("&Statistics/C&luster Scatter...");
    KagParameter* scatter = KagFindParameter("pattern_scatter");
    KagParameter* update = KagFindParameter("cluster_update");
    ASSERT_NE(scatter, nullptr);
    ASSERT_NE(update, nullptr);
    ScatterView* view = ScatterViewOf(scatter);
    ASSERT_NE(view, nullptr) << "the factory made the scatter plot";
    ASSERT_TRUE(plat::is_window(update->control));
    gClusterX = 3;  // petal length
    gClusterY = 4;  // petal width
    pt::click(update->control, {5, 5});
    DriveWorkbench();

    ASSERT_EQ(gPatternScatter.series.size(), 3u);
    int points = 0;
    for (const auto& s : gPatternScatter.series) points += s->count;
    EXPECT_EQ(points, 150);
    EXPECT_EQ(gPatternScatter.series[0]->count, 50);
    EXPECT_EQ(gClusterGroupvar, gCurrentPatternSet->names[4]);

    const fs::path artifacts = fs::path(SORVEX_PROGRAM_DIR).parent_path() / "test-artifacts";
    fs::create_directories(artifacts);
    EXPECT_EQ(pt::save_window_png(view->frame, (artifacts / "cluster_scatter_iris.png").string()), 1);

    // Each species in its own colour; the first flower of the first species
    // (well apart from the others in petal size) where its values put it.
    for (int k = 0; k < 3; ++k) EXPECT_GT(Count(view->plot, LineColour(k)), 20) << k;
    const ScatterSeries& first = *gPatternScatter.series[0];
    const int px = int(std::trunc((first.x[0] - view->xOrigin) / gPatternScatter.xScale));
    const int py = view->plotHeight - int(std::trunc((first.y[0] - view->yOrigin) / gPatternScatter.yScale));
    bool found = false;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) found = found || At(view->plot, px + dx, py + dy) == LineColour(0);
    EXPECT_TRUE(found);
    // The smallest petals sit 10 pixels inside the left and bottom edges.
    EXPECT_NEAR((1.0 - view->xOrigin) / gPatternScatter.xScale, 10.0, 1e-6) << "iris petal lengths start at 1.0";
    // Axes with ticks and labels, a key with the three names.
    EXPECT_GT(Count(view->xAxis, kBlack), 40);
    EXPECT_GT(Count(view->yAxis, kBlack), 40);
    for (int k = 0; k < 3; ++k) EXPECT_GT(Count(view->key, LineColour(k)), 0) << k;

    // Copied, the plot is on the clipboard as its text, a bitmap holding the
    // groups' colours, and an enhanced metafile a reader of the format takes.
    ASSERT_EQ(ScatterCopyToClipboard(scatter), 1);
    ASSERT_TRUE(plat::clipboard_open());
    std::string text;
    plat::ClipboardBitmap bitmap;
    plat::ClipboardMetafile picture;
    EXPECT_TRUE(plat::clipboard_get_text(text));
    EXPECT_TRUE(plat::clipboard_get_bitmap(bitmap));
    EXPECT_TRUE(plat::clipboard_get_metafile(picture));
    plat::clipboard_close();
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    EXPECT_EQ(bitmap.width, view->width);
    for (int k = 0; k < 3; ++k)
        EXPECT_NE(std::count(bitmap.pixels.begin(), bitmap.pixels.end(), std::uint32_t(LineColour(k))), 0) << k;
    const metafile_test::EmfPicture emf = metafile_test::ReadEmf(picture.bytes);
    EXPECT_EQ(emf.error, "");
    EXPECT_GT(emf.counts.size(), 3u);
}

// Before any update the plot has nothing to save or send: its buttons say
// so and neither a dialog nor a file follows.
TEST_F(ClusterScatterScreen, AnEmptyPlotRefusesToSaveOrSend)
{
    Choose("&Statistics/C&luster Scatter...");
    KagParameter* scatter = KagFindParameter("pattern_scatter");
    ASSERT_NE(scatter, nullptr);
    ScatterView* view = ScatterViewOf(scatter);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(gPatternScatter.series.empty());
    for (plat::Window button : {view->fileButton, view->statButton}) {
        ASSERT_TRUE(plat::is_window(button));
        std::vector<std::string> boxes;
        pt::answer_modal([&boxes](plat::Window box) {
            boxes.push_back(pt::message_box_text(box));
            pt::key(box, plat::key::enter);
        });
        pt::advance(1000);
        pt::click(button, {5, 5});
        DriveWorkbench();
        EXPECT_EQ(boxes, std::vector<std::string>{MsgText(132)});
        EXPECT_EQ(pt::modal_answers_left(), 0) << "one box and nothing else";
    }
}

// A network whose output is not finite: the first case that runs reports
// the arithmetic fault in one box, and the plot stops there instead of
// asking once for every case.
TEST_F(ClusterScatterScreen, ANonFiniteOutputIsReportedOnceAndEndsThePlot)
{
    NetDesignSetupVars(gCurrentPatternSet.get());
    gNewnetType = kDesignMlp;
    gNewnetNoLayers = 3;
    gNewnetLayerUnits[1] = 3;
    ASSERT_EQ(NewNetworkBuild(), 1);
    ASSERT_TRUE(gCurrentNetwork);
    gCurrentNetwork->OutputLayer().thresholds[0] = std::nan("");
    Choose("&Statistics/C&luster Scatter...");
    KagParameter* update = KagFindParameter("cluster_update");
    ASSERT_TRUE(update && plat::is_window(update->control));
    gClusterXtype.value = 1;  // the network's first output
    gClusterX = 1;
    gClusterY = 3;

    std::vector<std::string> boxes;
    for (int i = 0; i < 3; ++i)
        pt::answer_modal([&boxes](plat::Window box) {
            boxes.push_back(pt::message_box_text(box));
            plat::destroy_window(box);
        });
    pt::click(update->control, {5, 5});
    DriveWorkbench();
    ASSERT_EQ(boxes.size(), 1u) << "one box, not one a case";
    EXPECT_NE(boxes[0].find(MsgText(128)), std::string::npos) << boxes[0];
    int points = 0;
    for (const auto& series : gPatternScatter.series) points += series->count;
    EXPECT_EQ(points, 0) << "no case was plotted at a value that is not one";
    gClusterXtype.value = 0;
    gNetworkModified = 0;
    gCurrentNetwork.reset();
}

}  // namespace
