/*
 * Fills one array that ties each GUI parameter name to the address of its value, the function to
 * run, a type code and an optional enable predicate. The rows hold only addresses, so values stay
 * in their own subsystems and a handler finds its data there, not in the table. Objects of many
 * kinds share the storage column, so a row's type code must agree with what its address points to.
 * Handlers may serve several rows: OnRunAll answers one choice field and four buttons. A row with
 * a null name ends the array, so new rows must go above it.
 */
#include "app/binding_table.h"

#include <cstring>

#include "analysis/analysis_services.h"
#include "analysis/analysis_views.h"
#include "analysis/cluster_scatter.h"
#include "analysis/net_display.h"
#include "analysis/net_edit_commands.h"
#include "analysis/newnet_dialog.h"
#include "analysis/prepost_editor.h"
#include "analysis/response_surface.h"
#include "analysis/results_to_data.h"
#include "analysis/roc_curve.h"
#include "analysis/run_one.h"
#include "analysis/run_results.h"
#include "analysis/sensitivity.h"
#include "analysis/time_series_projection.h"
#include "analysis/topo_map.h"
#include "analysis/unit_labelling_fields.h"
#include "design/and_designer.h"
#include "design/design_services.h"
#include "design/input_selection_run.h"
#include "design/kry_messages.h"
#include "design/kry_settings.h"
#include "design/kry_wizard.h"
#include "documents/case_var_editors.h"
#include "documents/codegen_command.h"
#include "documents/onnx_export_command.h"
#include "documents/document_views.h"
#include "documents/netbank_manage.h"
#include "documents/netbank_window.h"
#include "documents/network_commands.h"
#include "documents/new_network_commit.h"
#include "documents/nominal_editor.h"
#include "documents/pattern_commands.h"
#include "documents/pattern_edit_commands.h"
#include "documents/text_wizards.h"
#include "engine/cases/pattern_count_fields.h"
#include "engine/core/display_names.h"
#include "engine/network/kernel_networks.h"
#include "engine/network/net_design.h"
#include "engine/network/weight_init.h"
#include "engine/numerics/principal_components.h"
#include "engine/training/backprop.h"
#include "engine/training/batch_trainers.h"
#include "engine/training/competitive_training.h"
#include "engine/training/levenberg.h"
#include "engine/training/pseudo_inverse.h"
#include "engine/training/radial_centres.h"
#include "engine/training/radial_labelling.h"
#include "engine/training/second_order_trainers.h"
#include "engine/training/training_driver.h"
#include "engine/training/training_params.h"
#include "engine/training/training_stop.h"
#include "files/codegen.h"
#include "files/delimited_text.h"
#include "files/document_texts.h"
#include "files/qva_handover.h"
#include "gui/about_panel.h"
#include "gui/enable_predicates.h"
#include "gui/frame_commands.h"
#include "gui/window_choice.h"
#include "gui/help_commands.h"
#include "gui/long_var_panel.h"
#include "gui/registry_settings.h"
#include "gui/shell_texts.h"
#include "gui/web_page.h"
#include "gui/window_positions.h"
#include "views/chart_models.h"
#include "views/graph_model.h"
#include "views/training_graph.h"
#include "views/view_settings.h"

namespace {

// A list parameter needs more than the address of one variable, so this object bundles the current
// choice, the names to offer and the function that sets the choice. The net_randomise_type row
// stores the address of this bundle under kKaList and leaves its own handler null, so
// NetRandomiseSetType is the only function given here for that parameter. The object sits at
// namespace scope because the table keeps its address, which has to stay valid as long as the
// table is in use; a local object would leave that pointer dangling.
ListStorage gRandomiseTypeList{&gRandomiseType, &gRandomiseTypeNames, NetRandomiseSetType};
// The same arrangement for net_randomise_which, with its own variable, names and setter. The
// members are filled by position, and both bundles use the same types in the same places, so
// swapping a "type" item with its "which" counterpart would still compile but would tie the list
// to the wrong choice. Keep all three items of a bundle from the same group. The unnamed namespace
// keeps both bundles private to this source file; other code reaches them through the addresses in
// the table.
ListStorage gRandomiseWhichList{&gRandomiseWhich, &gRandomiseWhichNames, NetRandomiseSetWhich};

}  // namespace

// One row per parameter of the GUI-definition file: its storage, handler,
// type and enable predicate. Rows are grouped by the window or menu that
// shows them.
// clang-format off
KaParameter gKaParameterTable[] = {
    // name                          storage                        handler                  type               enabled
    {"separator_marker",             nullptr,                       nullptr,                 kKaMarker,         nullptr},
    // Placed at every separator of the menus; it runs nothing.
    {"menu_separator",               nullptr,                       nullptr,                 kKaMenuCommand,    nullptr},

    // Back propagation.
    {"backprop_train",               nullptr,                       OnBackpropTrain,         kKaButton,         IsGradientNetwork},
    {"stop",                         nullptr,                       nullptr,                 kKaButton,         nullptr},
    {"epochs",                       &gEpochs,                      OnEpochs,                kKaIntegerNoRange, nullptr},
    {"start_eta",                    &gStartEta,                    OnStartEta,              kKaDouble,         nullptr},
    {"end_eta",                      &gEndEta,                      OnEndEta,                kKaDouble,         nullptr},
    {"start_momentum",               &gStartMomentum,               OnStartMomentum,         kKaDouble,         nullptr},
    {"end_momentum",                 &gEndMomentum,                 OnEndMomentum,           kKaDouble,         nullptr},
    {"training_noise",               &gTrainingNoise,               OnTrainingNoise,         kKaDouble,         nullptr},
    {"shuffle",                      &gShuffle,                     nullptr,                 kKaSwitch,         nullptr},
    {"cross_verification",           &gCrossVerification,           OnCrossVerification,     kKaSwitch,         nullptr},
    {"pattern_error_real_time",      &gPatternErrorRealTime,        nullptr,                 kKaSwitch,         nullptr},
    {"weight_bar_real_time",         &gWeightBarRealTime,           nullptr,                 kKaSwitch,         nullptr},

    // Kohonen and LVQ settings (their trainers share the schedules above).
    {"shuffle",                      &gShuffle,                     nullptr,                 kKaSwitch,         nullptr},
    {"start_neighbourhood",          &gStartNeighbourhood,          OnStartNeighbourhood,    kKaDouble,         nullptr},
    {"end_neighbourhood",            &gEndNeighbourhood,            OnEndNeighbourhood,      kKaDouble,         nullptr},
    {"lvq_epsilon",                  &gLvqEpsilon,                  OnLvqEpsilon,            kKaDouble,         nullptr},
    {"lvq_beta",                     &gLvqBeta,                     OnLvqEpsilon,            kKaDouble,         nullptr},
    {"lvq_type",                     &gLvqType,                     nullptr,                 kKaChoice,         nullptr},

    // Other trainers' settings.
    {"quickprop_accel",              &gQuickpropAccel,              OnQuickpropAccel,        kKaDouble,         IsGradientNetwork},
    {"quickprop_nudge",              &gQuickpropNudge,              nullptr,                 kKaDouble,         nullptr},
    {"dbd_increment",                &gDbdIncrement,                OnDbdIncrement,          kKaDouble,         IsGradientNetwork},
    {"dbd_decay",                    &gDbdDecay,                    OnDbdDecay,              kKaDouble,         nullptr},
    {"dbd_smoothing",                &gDbdSmoothing,                OnDbdSmoothing,          kKaDouble,         nullptr},
    {"weigend_lambda",               &gWeigendLambda,               OnWeigendLambda,         kKaDouble,         IsGradientNetwork},
    {"weigend_scale",                &gWeigendScale,                OnWeigendScale,          kKaDouble,         nullptr},
    {"deviation",                    &gDeviation,                   OnDeviation,             kKaDouble,         nullptr},
    {"knearest_neighbours",          &gKnearestNeighbours,          OnKnearestNeighbours,    kKaInteger,        nullptr},
    {"probabilistic_smoothing",      &gProbabilisticSmoothing,      OnProbabilisticSmoothing, kKaDouble,        nullptr},
    {"levenberg_ratio",              &gLevenbergRatio,              nullptr,                 kKaDouble,         nullptr},
    {"newton_tolerance",             &gNewtonTolerance,             nullptr,                 kKaDouble,         nullptr},

    // The trainers other than back propagation, and the one-pass commands
    // of radial, linear, principal-components and kernel networks.
    {"quickprop_train",              nullptr,                       OnQuickpropTrain,        kKaButton,         nullptr},
    {"dbd_train",                    nullptr,                       OnDbdTrain,              kKaButton,         nullptr},
    {"modeltrust_train",             nullptr,                       OnModeltrustTrain,       kKaButton,         IsGradientNetwork},
    {"conjugate_train",              nullptr,                       OnConjugateTrain,        kKaButton,         IsGradientNetwork},
    {"newton_train",                 nullptr,                       OnNewtonTrain,           kKaButton,         IsGradientNetwork},
    {"levenberg_train",              nullptr,                       OnLevenbergTrain,        kKaButton,         IsGradientNetwork},
    {"kohonen_train",                nullptr,                       OnKohonenTrain,          kKaButton,         IsRadialNetwork},
    {"lvq_train",                    nullptr,                       OnLvqTrain,              kKaButton,         IsRadialNetwork},
    {"sample_center",                nullptr,                       OnSampleCenter,          kKaButton,         IsRadialNetwork},
    {"kmeans_center",                nullptr,                       OnKmeansCenter,          kKaButton,         nullptr},
    {"explicit_deviation",           nullptr,                       OnExplicitDeviation,     kKaButton,         nullptr},
    {"isotropic_deviation",          nullptr,                       OnIsotropicDeviation,    kKaButton,         nullptr},
    {"knearest_deviation",           nullptr,                       OnKnearestDeviation,     kKaButton,         nullptr},
    {"rbf_train",                    nullptr,                       TrnPseudoInverse,        kKaButton,         nullptr},
    {"linear_train",                 nullptr,                       TrnPseudoInverse,        kKaMenuCommand,    IsLinearNetwork},
    {"pca_train",                    nullptr,                       OnPcaTrain,              kKaButton,         nullptr},
    {"pca_matrix",                   &gPcaMatrix,                   nullptr,                 kKaMatrix,         IsPcaNetwork},
    {"probabilistic_priors_matrix",  &gProbabilisticPriorsMatrix,   nullptr,                 kKaMatrix,         IsProbabilisticNetwork},
    {"probabilistic_loss_matrix",    &gProbabilisticLossMatrix,     nullptr,                 kKaMatrix,         nullptr},
    {"probabilistic_train",          nullptr,                       OnProbabilisticTrain,    kKaButton,         nullptr},
    {"regression_train",             nullptr,                       OnRegressionTrain,       kKaButton,         IsRegressionNetwork},
    {"class_knearest",               nullptr,                       OnClassKnearest,         kKaButton,         IsRadialNetwork},
    {"class_winfreq",                nullptr,                       OnClassWinfreq,          kKaButton,         nullptr},
    {"class_matrix",                 &gClassMatrix,                 nullptr,                 kKaMatrix,         nullptr},
    {"class_knearest_k",             &gClassKnearestK,              OnClassKnearestK,        kKaInteger,        nullptr},
    {"class_knearest_l",             &gClassKnearestL,              OnClassKnearestL,        kKaInteger,        nullptr},
    {"class_winfreq_lprop",          &gClassWinfreqLprop,           OnClassWinfreqLprop,     kKaDouble,         nullptr},

    // Stopping conditions.
    {"stop_error_threshold",         &gStopErrorThreshold,          nullptr,                 kKaDouble,         NetworkLoaded},
    {"stop_verification_threshold",  &gStopVerificationThreshold,   nullptr,                 kKaDouble,         nullptr},
    {"stop_error_delta",             &gStopErrorDelta,              nullptr,                 kKaDouble,         nullptr},
    {"stop_verification_delta",      &gStopVerificationDelta,       nullptr,                 kKaDouble,         nullptr},
    {"stop_error_window",            &gStopErrorWindow,             OnStopErrorWindow,       kKaInteger,        nullptr},

    // Best network.
    {"best_remember",                &gBestRemember,                nullptr,                 kKaSwitch,         NetworkLoaded},
    {"best_training_error",          &gBestTrainingErrorShown,      nullptr,                 kKaDouble,         nullptr},
    {"best_verification_error",      &gBestVerificationErrorShown,  nullptr,                 kKaDouble,         nullptr},
    {"best_restore",                 nullptr,                       OnBestRestore,           kKaButton,         nullptr},
    {"best_discard",                 nullptr,                       OnBestDiscard,           kKaButton,         nullptr},
    {"best_unit_penalty",            &gBestUnitPenalty,             OnBestUnitPenalty,       kKaDouble,         nullptr},

    // Network set window and its options.
    {"netbank_matrix",               &gNetbankMatrixModel,          nullptr,                 kKaMatrix,         NetworkLoaded},
    {"netbank_verbosity",            &gNetbankVerbosity,            OnNetbankVerbosity,      kKaChoice,         nullptr},
    {"netbank_options",              nullptr,                       NetbankOptionsCommand,   kKaButton,         nullptr},
    {"netbank_addnet",               nullptr,                       NetbankAddCommand,       kKaButton,         nullptr},
    {"netbank_replacenet",           nullptr,                       NetbankReplaceCommand,   kKaButton,         nullptr},
    {"netbank_best",                 nullptr,                       NetbankBestCommand,      kKaButton,         nullptr},
    {"netbank_nonetworks",           &gNetbankNoNetworks,           nullptr,                 kKaInteger,        nullptr},
    {"netbank_currnetwork",          &gNetbankCurrent,              NetbankSetCurrent,       kKaInteger,        nullptr},
    {"netbank_replaceno",            &gNetbankReplaceNo,            NetbankClampReplaceNo,   kKaInteger,        nullptr},
    {"netbank_maxnetworks",          &gNetbankMaxNetworks,          NetbankSetMaxNetworks,   kKaInteger,        NetworkLoaded},
    {"netbank_whenfull",             &gNetbankWhenFull,             NetbankSetWhenFull,      kKaChoice,         nullptr},
    {"netbank_informwhenfull",       &gNetbankInformWhenFull,       NetbankSetInform,        kKaSwitch,         nullptr},
    {"best_netbank",                 &gBestNetbank,                 nullptr,                 kKaSwitch,         nullptr},

    // Training graph and errors.
    {"training_graph",               &gTrainingGraph,               nullptr,                 kKaGraph,          NetworkLoaded},
    {"training_graph_interval",      &gTrainingGraphInterval,       OnTrainingGraphInterval, kKaInteger,        nullptr},
    {"training_graph_label",         &gTrainingGraphLabel,          nullptr,                 kKaString,         nullptr},
    {"clear_training_graph",         nullptr,                       OnClearTrainingGraph,    kKaButton,         nullptr},
    {"training_error",               &gTrainingError,               nullptr,                 kKaDouble,         nullptr},
    {"verification_error",           &gVerificationError,           nullptr,                 kKaDouble,         nullptr},
    {"test_error",                   &gTestError,                   nullptr,                 kKaDouble,         nullptr},

    // The other graphs and the bar charts; their owners fill the models.
    {"response_graph",               &gResponseGraph,               nullptr,                 kKaGraph,          nullptr},
    {"net_activations_bar",          &gNetActivationsBar,           nullptr,                 kKaBarChart,       nullptr},
    {"net_activations_barmax",       &gNetActivationsBarmax,        OnNetActivationsBarmax,  kKaDouble,         nullptr},
    {"pattern_bar",                  &gPatternBar,                  nullptr,                 kKaBarChart,       NetworkLoaded},
    {"weight_bar",                   &gWeightBar,                   nullptr,                 kKaBarChart,       NetworkLoaded},

    // Running the network: one case, one-off inputs, all cases and their statistics.
    {"runone_pattern",               &gRunonePattern,               RunOneCase,              kKaInteger,        nullptr},
    {"runone_outputs_shown",         &gRunoneOutputsShown,          RunOneCase,              kKaChoice,         nullptr},
    {"runone_error",                 &gRunoneError,                 nullptr,                 kKaDouble,         nullptr},
    {"runone_run",                   nullptr,                       OnRunoneRun,             kKaButton,         nullptr},
    {"oneoff_outputs_shown",         &gOneoffOutputsShown,          OnOneoffOutputsShown,    kKaChoice,         nullptr},
    {"oneoff_test",                  nullptr,                       OneOffTest,              kKaButton,         nullptr},
    {"oneoff_clear",                 nullptr,                       OnOneoffClear,           kKaButton,         nullptr},
    {"outputs_shown",                &gOutputsShown,                OnRunAll,                kKaChoice,         nullptr},
    {"runall_run",                   nullptr,                       OnRunAll,                kKaButton,         nullptr},
    {"pattern_error_update",         nullptr,                       OnRunAll,                kKaButton,         nullptr},
    {"reg_run",                      nullptr,                       OnRunAll,                kKaButton,         nullptr},
    {"class_run",                    nullptr,                       OnRunAll,                kKaButton,         nullptr},
    {"reg_output",                   &gRegOutput,                   OnRegOutput,             kKaInteger,        nullptr},
    {"class_output",                 &gClassOutput,                 OnClassOutput,           kKaInteger,        nullptr},
    {"results_to_data",              nullptr,                       ResultsToData,           kKaButton,         nullptr},

    // Weight initialisation.
    {"net_randomise_type",           &gRandomiseTypeList,           nullptr,                 kKaList,           NetworkLoaded},
    {"net_randomise_which",          &gRandomiseWhichList,          nullptr,                 kKaList,           nullptr},
    {"net_randomise_min",            &gRandomiseMin,                nullptr,                 kKaDouble,         nullptr},
    {"net_randomise_max",            &gRandomiseMax,                nullptr,                 kKaDouble,         nullptr},
    {"net_randomise",                nullptr,                       OnNetRandomise,          kKaButton,         nullptr},

    // Network editing: functions, weights, layers, names, classification, factors.
    {"net_layer_act_fn",             &gNetLayerActFn,               OnNetLayerActFn,         kKaChoice,         NetworkLoaded},
    {"net_layer_psp_fn",             &gNetLayerPspFn,               OnNetLayerPspFn,         kKaChoice,         nullptr},
    {"net_error_fn",                 &gNetErrorFn,                  OnNetErrorFn,            kKaChoice,         NetworkLoaded},
    {"norm_input",                   &gNormInput,                   OnNormInput,             kKaChoice,         nullptr},
    {"norm_output",                  &gNormOutput,                  OnNormOutput,            kKaChoice,         nullptr},
    {"backprop_jog",                 nullptr,                       OnJogWeights,            kKaButton,         nullptr},
    {"quickprop_jog",                nullptr,                       OnJogWeights,            kKaButton,         nullptr},
    {"dbd_jog",                      nullptr,                       OnJogWeights,            kKaButton,         nullptr},
    {"backprop_reinit",              nullptr,                       OnReinitWeights,         kKaButton,         nullptr},
    {"quickprop_reinit",             nullptr,                       OnReinitWeights,         kKaButton,         nullptr},
    {"dbd_reinit",                   nullptr,                       OnReinitWeights,         kKaButton,         nullptr},
    {"kohonen_reinit",               nullptr,                       OnKohonenReinit,         kKaButton,         nullptr},
    {"net_layer_delete",             nullptr,                       OnNetLayerDelete,        kKaButton,         nullptr},
    {"weight_bar_update",            nullptr,                       UpdateWeightHistogram,   kKaButton,         nullptr},
    {"att_to_unit",                  nullptr,                       OnAttToUnit,             kKaButton,         nullptr},
    {"unit_to_att",                  nullptr,                       OnUnitToAtt,             kKaButton,         nullptr},
    {"att_unit_match",               &gAttUnitMatch,                nullptr,                 kKaSwitch,         nullptr},
    {"classify_by",                  &gClassifyBy,                  OnClassifyBy,            kKaChoice,         nullptr},
    {"class_accept",                 &gClassAccept,                 OnClassThreshold,        kKaDouble,         nullptr},
    {"class_reject",                 &gClassReject,                 OnClassThreshold,        kKaDouble,         nullptr},
    {"norm_scale",                   nullptr,                       OnNormScale,             kKaButton,         nullptr},

    // Proposed sizes of a new pattern set.
    {"pattern_new_inputs",           &gPatternNewInputs,            OnPatternNewInputs,      kKaInteger,        nullptr},
    {"pattern_new_outputs",          &gPatternNewOutputs,           OnPatternNewInputs,      kKaInteger,        nullptr},

    // Genetic algorithm and automatic designer settings.
    {"ga_population",                &gGaPopulation,                OnGaPopulation,          kKaInteger,        PatternSetLoaded},
    {"ga_generations",               &gGaGenerations,               OnGaGenerations,         kKaInteger,        nullptr},
    {"ga_mutation_rate",             &gGaMutationRate,              OnGaMutationRate,        kKaDouble,         nullptr},
    {"ga_crossover_rate",            &gGaCrossoverRate,             OnGaCrossoverRate,       kKaDouble,         nullptr},
    {"ga_sampling_rate",             &gGaSamplingRate,              OnGaSamplingRate,        kKaDouble,         nullptr},
    {"ga_replacement_rate",          &gGaReplacementRate,           OnGaReplacementRate,     kKaDouble,         nullptr},
    {"ga_elitism",                   &gGaElitism,                   nullptr,                 kKaSwitch,         nullptr},
    {"ga_existing_tv",               &gGaExistingTv,                nullptr,                 kKaSwitch,         nullptr},
    {"feature_algorithm",            &gFeatureAlgorithm,            nullptr,                 kKaChoice,         nullptr},
    {"inputga_run",                  nullptr,                       InputSelRun,             kKaButton,         nullptr},
    {"inputga_mask_apply",           nullptr,                       InputSelApplyMask,       kKaButton,         nullptr},
    {"inputga_mask_matrix",          &gInputgaMaskMatrix,           nullptr,                 kKaMatrix,         nullptr},
    {"kry_messages",                 &gKryMessagesText,             nullptr,                 kKaTextWindow,     nullptr},
    {"and_iterations",               &gAndIterations,               OnAndIterations,         kKaInteger,        nullptr},
    {"and_run",                      nullptr,                       AndRun,                  kKaButton,         nullptr},

    // Copying and pasting views as text.
    {"clipboard_row_export",         &gClipboardRowExport,          nullptr,                 kKaChoice,         nullptr},
    {"clipboard_column_export",      &gClipboardColumnExport,       nullptr,                 kKaChoice,         nullptr},
    {"clipboard_row_import",         &gClipboardRowImport,          nullptr,                 kKaChoice,         nullptr},
    {"clipboard_column_import",      &gClipboardColumnImport,       nullptr,                 kKaChoice,         nullptr},

    // Options kept in the registry from run to run.
    {"longvar_display",              &gLongVarMessages,             OnLongvarDisplay,        kKaSwitch,         nullptr},
    {"badnom_display",               &gBadNomDisplay,               OnBadnomDisplay,         kKaSwitch,         nullptr},
    {"quantivera_export",            &gQuantiveraExport,            OnQuantiveraExport,      kKaChoice,         nullptr},
    {"startup_open_dataset",         &gStartupOpenDataset,          OnStartupOpenDataset,    kKaSwitch,         nullptr},
    {"open_dataset_launch_wizard",   &gOpenLaunchWizard,            OnOpenDatasetLaunchWizard, kKaSwitch,       nullptr},
    {"kry_detail",                   nullptr,                       OnKryDetail,             kKaMenuCommand,    nullptr},
    {"color_units",                  nullptr,                       OnColorUnits,            kKaMenuCommand,    nullptr},

    // The long-variable-name panel.
    {"longvar_ok",                   nullptr,                       OnLongvarOk,             kKaButton,         nullptr},
    {"longvar_cancel",               nullptr,                       OnLongvarCancel,         kKaButton,         nullptr},
    {"longvar_options",              nullptr,                       nullptr,                 kKaButton,         nullptr},
    {"longvar_suppress",             &gLongVarSuppress,             nullptr,                 kKaSwitch,         nullptr},
    {"longvar_message",              nullptr,                       OnLongvarMessage,        kKaCanvas,         nullptr},

    // Window positions kept from run to run.
    {"winpos_save",                  nullptr,                       OnWinposSave,            kKaButton,         nullptr},
    {"winpos_restore",               nullptr,                       OnWinposRestore,         kKaButton,         nullptr},
    {"winpos_clear",                 nullptr,                       OnWinposClear,           kKaButton,         nullptr},
    {"winpos_autostore",             &gWinposAutostore,             nullptr,                 kKaSwitch,         nullptr},
    // File menu: network, network set and pattern set documents.
    {"file_new_netbank",             nullptr,                       OnFileNewNetbank,        kKaMenuCommand,    nullptr},
    {"file_open_network",            nullptr,                       FileOpenNetwork,         kKaMenuCommand,    nullptr},
    {"file_append_network",          nullptr,                       FileAppendNetwork,       kKaMenuCommand,    NetworkLoaded},
    {"file_close_network",           nullptr,                       OnFileCloseNetwork,      kKaMenuCommand,    NetworkLoaded},
    {"file_save_network",            nullptr,                       OnFileSaveNetwork,       kKaMenuCommand,    NetworkLoaded},
    {"file_saveas_network",          nullptr,                       FileSaveAsNetwork,       kKaMenuCommand,    NetworkLoaded},
    {"file_exit",                    nullptr,                       OnFileExit,              kKaMenuCommand,    nullptr},
    {"pattern_create",               nullptr,                       OnPatternCreate,         kKaButton,         nullptr},
    {"file_open_pattern",            nullptr,                       FileOpenPattern,         kKaMenuCommand,    nullptr},
    {"file_close_pattern",           nullptr,                       OnFileClosePattern,      kKaMenuCommand,    PatternSetLoaded},
    {"file_save_pattern",            nullptr,                       OnFileSavePattern,       kKaMenuCommand,    PatternSetLoaded},
    {"file_saveas_pattern",          nullptr,                       FileSaveAsPattern,       kKaMenuCommand,    PatternSetLoaded},
    {"codegen_harness",              &gCodegenHarness,              nullptr,                 kKaSwitch,         nullptr},
    {"codegen_file",                 nullptr,                       CodegenFile,             kKaButton,         nullptr},
    {"file_export_onnx",             nullptr,                       OnnxExportFile,          kKaMenuCommand,    NetworkLoaded},

    // New network: the layer table and the command that builds from it.
    {"no_layers_matrix",             &gNoLayersMatrix,              nullptr,                 kKaMatrix,         nullptr},
    {"newnet_prepost_matrix",        &gNewnetPrepostMatrix,         nullptr,                 kKaMatrix,         nullptr},
    {"newnet_commit",                nullptr,                       OnNewnetCommit,          kKaButton,         nullptr},

    // Network window: the diagram, the layer selection and the weight and output views;
    // new-network dialog: the design type, layer count, variables and time window.
    {"net_display",                  &gNetDisplayView,              PaintNetDisplay,         kKaCanvas,         NetworkLoaded},
    {"net_layer",                    &gNetLayer,                    SelectNetworkLayer,      kKaInteger,        nullptr},
    {"net_layer_units",              &gNetLayerUnits,               OnNetLayerUnits,         kKaInteger,        nullptr},
    {"net_layer_width",              &gNetLayerWidth,               OnNetLayerWidth,         kKaInteger,        nullptr},
    {"net_weights_shown",            &gNetWeightsShown,             SelectNetworkLayer,      kKaChoice,         nullptr},
    {"net_weights_matrix",           &gNetWeightsMatrix,            nullptr,                 kKaMatrix,         NetworkLoaded},
    {"net_activations_matrix",       &gNetActivationsMatrix,        nullptr,                 kKaMatrix,         NetworkLoaded},
    {"newnet_type",                  &gNewnetTypeChoice,            OnNewnetType,            kKaChoice,         nullptr},
    {"newnet_no_layers",             &gNewnetNoLayers,              OnNewnetNoLayers,        kKaInteger,        nullptr},
    {"newnet_inputs",                &gNewnetInputs,                OnNewnetInputs,          kKaInteger,        nullptr},
    {"newnet_outputs",               &gNewnetOutputs,               OnNewnetOutputs,         kKaInteger,        nullptr},
    {"newnet_steps",                 &gNewnetSteps,                 OnNewnetSteps,           kKaInteger,        nullptr},
    {"newnet_lookahead",             &gNewnetLookahead,             OnNewnetLookahead,       kKaInteger,        nullptr},
    {"newnet_advise",                nullptr,                       OnNewnetAdvise,          kKaButton,         nullptr},

    // Pattern set: the matrix, the case and variable editors, the nominal value editor.
    {"pattern_matrix",               &gPatternMatrixModel,          nullptr,                 kKaMatrix,         PatternSetLoaded},
    {"case_edit_no",                 &gCaseEditNo,                  OnCaseEditField,         kKaInteger,        PatternSetLoaded},
    {"case_edit_from",               &gCaseEditFrom,                OnCaseEditField,         kKaInteger,        nullptr},
    {"case_edit_to",                 &gCaseEditTo,                  OnCaseEditField,         kKaInteger,        nullptr},
    {"case_edit_insert",             &gCaseEditInsert,              OnCaseEditField,         kKaInteger,        nullptr},
    {"case_edit_extras",             &gCaseEditExtras,              OnCaseEditField,         kKaInteger,        nullptr},
    {"case_edit_name",               &gCaseEditName,                OnCaseEditName,          kKaString,         nullptr},
    {"case_edit_from_name",          &gCaseEditFromName,            nullptr,                 kKaString,         nullptr},
    {"case_edit_to_name",            &gCaseEditToName,              nullptr,                 kKaString,         nullptr},
    {"case_edit_insert_name",        &gCaseEditInsertName,          nullptr,                 kKaString,         nullptr},
    {"case_edit_add",                nullptr,                       OnCaseEditAdd,           kKaButton,         PatternSetLoaded},
    {"case_edit_move",               nullptr,                       OnCaseEditMove,          kKaButton,         PatternSetLoaded},
    {"case_edit_copy",               nullptr,                       OnCaseEditCopy,          kKaButton,         PatternSetLoaded},
    {"case_edit_delete",             nullptr,                       OnCaseEditDelete,        kKaButton,         PatternSetLoaded},
    {"case_edit_train",              nullptr,                       OnCaseEditTrain,         kKaButton,         PatternSetLoaded},
    {"case_edit_verification",       nullptr,                       OnCaseEditVerification,  kKaButton,         PatternSetLoaded},
    {"case_edit_test",               nullptr,                       OnCaseEditTest,          kKaButton,         PatternSetLoaded},
    {"case_edit_ignore",             nullptr,                       OnCaseEditIgnore,        kKaButton,         PatternSetLoaded},
    {"var_edit_from",                &gVarEditFrom,                 OnVarEditField,          kKaInteger,        nullptr},
    {"var_edit_to",                  &gVarEditTo,                   OnVarEditField,          kKaInteger,        nullptr},
    {"var_edit_insert",              &gVarEditInsert,               OnVarEditField,          kKaInteger,        nullptr},
    {"var_edit_extras",              &gVarEditExtras,               OnVarEditField,          kKaInteger,        nullptr},
    {"var_edit_from_name",           &gVarEditFromName,             nullptr,                 kKaString,         nullptr},
    {"var_edit_to_name",             &gVarEditToName,               nullptr,                 kKaString,         nullptr},
    {"var_edit_insert_name",         &gVarEditInsertName,           nullptr,                 kKaString,         nullptr},
    {"var_edit_add",                 nullptr,                       OnVarEditAdd,            kKaButton,         PatternSetLoaded},
    {"var_edit_move",                nullptr,                       OnVarEditMove,           kKaButton,         PatternSetLoaded},
    {"var_edit_copy",                nullptr,                       OnVarEditCopy,           kKaButton,         PatternSetLoaded},
    {"var_edit_delete",              nullptr,                       OnVarEditDelete,         kKaButton,         PatternSetLoaded},
    {"var_edit_input",               nullptr,                       OnVarEditInput,          kKaButton,         PatternSetLoaded},
    {"var_edit_output",              nullptr,                       OnVarEditOutput,         kKaButton,         nullptr},
    {"var_edit_io",                  nullptr,                       OnVarEditIo,             kKaButton,         nullptr},
    {"var_edit_ignore",              nullptr,                       OnVarEditIgnore,         kKaButton,         nullptr},
    {"var_edit_namenom",             nullptr,                       OnVarEditNamenom,        kKaMenuCommand,    PatternSetLoaded},
    {"attribute_no",                 &gAttributeNo,                 AttributeEditorLoad,     kKaInteger,        nullptr},
    {"attribute_name",               &gAttributeName,               OnAttributeName,         kKaString,         nullptr},
    {"attribute_value",              &gAttributeValue,              OnAttributeValue,        kKaInteger,        nullptr},
    {"attribute_label",              &gAttributeLabel,              OnAttributeLabel,        kKaString,         nullptr},
    {"attribute_no_noms",            &gAttributeNoNoms,             nullptr,                 kKaInteger,        nullptr},
    {"attribute_delete",             nullptr,                       OnAttributeDelete,       kKaButton,         nullptr},

    // Delimited text: the import and export wizards.
    {"import_wiz_delim",             &gImportWizDelim,              OnImportWizDelim,        kKaChoice,         nullptr},
    {"import_wiz_missing",           &gTextImportChoices.missingMark, OnImportWizOptions,    kKaString,         nullptr},
    {"import_wiz_rows",              &gTextImportChoices.caseNames, OnImportWizOptions,      kKaSwitch,         nullptr},
    {"import_wiz_cols",              &gTextImportChoices.variableNames, OnImportWizOptions,  kKaSwitch,         nullptr},
    {"import_wiz_matrix",            &gImportWizMatrixModel,        nullptr,                 kKaMatrix,         nullptr},
    {"import_wiz_run",               nullptr,                       OnImportWizRun,          kKaButton,         nullptr},
    {"export_wiz_rows",              &gTextExportChoices.caseNames, nullptr,                 kKaSwitch,         nullptr},
    {"export_wiz_cols",              &gTextExportChoices.variableNames, nullptr,             kKaSwitch,         nullptr},
    {"export_wiz_type",              &gTextExportChoices.subsetColumn, nullptr,              kKaSwitch,         nullptr},
    {"export_wiz_run",               nullptr,                       OnExportWizRun,          kKaButton,         nullptr},

    // Pattern set: count fields and whole-set commands.
    {"pattern_no_inputs",            &gPatternNoInputs,             OnPatternNoInputs,       kKaInteger,        nullptr},
    {"pattern_no_outputs",           &gPatternNoOutputs,            OnPatternNoOutputs,      kKaInteger,        nullptr},
    {"pattern_no_training",          &gPatternNoTraining,           OnPatternNoTraining,     kKaInteger,        nullptr},
    {"pattern_no_verification",      &gPatternNoVerification,       OnPatternNoVerification, kKaInteger,        nullptr},
    {"pattern_no_test",              &gPatternNoTest,               OnPatternNoTest,         kKaInteger,        nullptr},
    {"shuffle_tv",                   nullptr,                       OnShuffleTv,             kKaMenuCommand,    PatternSetLoaded},
    {"shuffle_tvt",                  nullptr,                       OnShuffleTvt,            kKaMenuCommand,    PatternSetLoaded},
    {"shuffle_all",                  nullptr,                       OnShuffleAll,            kKaMenuCommand,    PatternSetLoaded},
    {"shuffle_group",                nullptr,                       OnShuffleGroup,          kKaMenuCommand,    PatternSetLoaded},
    {"shuffle_index",                nullptr,                       OnShuffleIndex,          kKaMenuCommand,    PatternSetLoaded},
    {"ignore_missing_cases",         nullptr,                       OnIgnoreMissingCases,    kKaMenuCommand,    PatternSetLoaded},
    {"ignore_missing_variables",     nullptr,                       OnIgnoreMissingVariables,kKaMenuCommand,    PatternSetLoaded},

    // Input sensitivity and pruning.
    {"sensitivity_matrix",           &gSensitivityMatrix,           nullptr,                 kKaMatrix,         NetworkLoaded},
    {"sensitivity_update",           nullptr,                       UpdateSensitivity,       kKaButton,         nullptr},
    {"sensitivity_prune",            nullptr,                       OnSensitivityPrune,      kKaButton,         nullptr},
    {"sensitivity_threshold",        &gSensitivityThreshold,        OnSensitivityThreshold,  kKaDouble,         nullptr},
    {"sensitivity_tbase",            &gSensitivityTbase,            nullptr,                 kKaDouble,         nullptr},
    {"sensitivity_vbase",            &gSensitivityVbase,            nullptr,                 kKaDouble,         nullptr},
    {"weigend_prune_hidden",         nullptr,                       OnWeigendPruneHidden,    kKaButton,         nullptr},
    {"weigend_prune_input",          nullptr,                       OnWeigendPruneInput,     kKaButton,         nullptr},
    {"weigend_fanout",               &gWeigendFanout,               OnWeigendFanout,         kKaDouble,         nullptr},

    // ROC curve of a two-state output.
    {"roc_update",                   nullptr,                       RocUpdate,               kKaButton,         IsTwoClassNetwork},
    {"roc_apply",                    nullptr,                       OnRocApply,              kKaButton,         nullptr},
    {"roc_train",                    &gRocTrain,                    nullptr,                 kKaSwitch,         nullptr},
    {"roc_verify",                   &gRocVerify,                   nullptr,                 kKaSwitch,         nullptr},
    {"roc_test",                     &gRocTest,                     nullptr,                 kKaSwitch,         nullptr},
    {"roc_loss",                     &gRocLoss,                     OnRocLoss,               kKaDouble,         nullptr},
    {"roc_area",                     &gRocArea,                     nullptr,                 kKaDouble,         nullptr},
    {"roc_threshold",                &gRocThreshold,                nullptr,                 kKaDouble,         nullptr},
    {"roc_graph",                    &gRocGraph,                    nullptr,                 kKaGraph,          nullptr},

    // Time-series projection.
    {"time_series_run",              nullptr,                       TimeSeriesRun,           kKaButton,         IsTimeSeriesNetwork},
    {"time_series_variable",         &gTimeSeriesVariable,          OnTimeSeriesVariable,    kKaInteger,        nullptr},
    {"time_series_length",           &gTimeSeriesLength,            OnTimeSeriesLength,      kKaInteger,        nullptr},
    {"time_series_start",            &gTimeSeriesStart,             nullptr,                 kKaChoice,         nullptr},
    {"time_series_graph",            &gTimeSeriesGraph,             nullptr,                 kKaGraph,          nullptr},

    // Cluster scatter of the pattern set.
    {"cluster_update",               nullptr,                       OnClusterUpdate,         kKaButton,         nullptr},
    {"cluster_x",                    &gClusterX,                    SelectClusterAxes,       kKaInteger,        nullptr},
    {"cluster_y",                    &gClusterY,                    SelectClusterAxes,       kKaInteger,        nullptr},
    {"cluster_xtype",                &gClusterXtype,                SelectClusterAxes,       kKaChoice,         nullptr},
    {"cluster_ytype",                &gClusterYtype,                SelectClusterAxes,       kKaChoice,         nullptr},
    {"cluster_groupby",              &gClusterGroupby,              SelectClusterGroupVariable, kKaInteger,     nullptr},
    {"cluster_grouptype",            &gClusterGrouptype,            nullptr,                 kKaChoice,         nullptr},
    {"cluster_xvar",                 &gClusterXvar,                 nullptr,                 kKaString,         nullptr},
    {"cluster_yvar",                 &gClusterYvar,                 nullptr,                 kKaString,         nullptr},
    {"cluster_groupvar",             &gClusterGroupvar,             nullptr,                 kKaString,         nullptr},
    {"pattern_scatter",              &gPatternScatter,              nullptr,                 kKaScatter,        PatternSetLoaded},
    // Response surface and response graph.
    {"response_type",                &gResponseType,                RespUpdateOutputChoice,  kKaChoice,         NetworkLoaded},
    {"response_layer",               &gResponseLayer,               OnResponseLayer,         kKaInteger,        nullptr},
    {"response_output",              &gResponseOutput,              RespUpdateOutputChoice,  kKaInteger,        nullptr},
    {"reponse_x",                    &gResponseX,                   OnResponseXY,            kKaInteger,        nullptr},
    {"response_y",                   &gResponseY,                   OnResponseXY,            kKaInteger,        nullptr},
    {"reponse_xmin",                 &gResponseXmin,                nullptr,                 kKaDouble,         nullptr},
    {"reponse_xmax",                 &gResponseXmax,                nullptr,                 kKaDouble,         nullptr},
    {"reponse_ymin",                 &gResponseYmin,                nullptr,                 kKaDouble,         nullptr},
    {"reponse_ymax",                 &gResponseYmax,                nullptr,                 kKaDouble,         nullptr},
    {"response_xsteps",              &gResponseXsteps,              OnResponseSteps,         kKaInteger,        nullptr},
    {"response_ysteps",              &gResponseYsteps,              OnResponseSteps,         kKaInteger,        nullptr},
    {"response_xvar",                &gResponseXvar,                nullptr,                 kKaString,         nullptr},
    {"response_yvar",                &gResponseYvar,                nullptr,                 kKaString,         nullptr},
    {"response_zvar",                &gResponseZvar,                nullptr,                 kKaString,         nullptr},
    {"response_mean",                nullptr,                       OnResponseMean,          kKaButton,         nullptr},
    {"response_range",               nullptr,                       OnResponseRange,         kKaButton,         nullptr},
    {"response_plot",                nullptr,                       OnResponsePlot,          kKaButton,         nullptr},
    {"response_gplot",               nullptr,                       OnResponseGplot,         kKaButton,         nullptr},
    {"response_gdata",               nullptr,                       OnResponseGdata,         kKaButton,         nullptr},
    {"response_surface",             &gResponseSurfaceCanvas,       PaintResponseSurface,    kKaCanvas,         nullptr},
    {"response_matrix",              &gResponseMatrix,              nullptr,                 kKaMatrix,         nullptr},

    // Topological map and win frequencies.
    {"topo_unit_no",                 &gTopoUnitNo,                  OnTopoUnitNo,            kKaInteger,        nullptr},
    {"topo_unit_name",               &gTopoUnitName,                OnTopoUnitName,          kKaString,         nullptr},
    {"topo_pattern_no",              &gTopoPatternNo,               OnTopoPatternNo,         kKaInteger,        nullptr},
    {"topo_pattern_name",            &gTopoPatternName,             OnTopoPatternName,       kKaString,         nullptr},
    {"topo_activation",              &gTopoActivation,              nullptr,                 kKaDouble,         nullptr},
    {"topo_run",                     nullptr,                       OnTopoRun,               kKaButton,         nullptr},
    {"topo_map",                     &gTopoMapCanvas,               PaintTopoMap,            kKaCanvas,         IsRadialNetwork},
    {"run_win_frequency",            nullptr,                       OnRunWinFrequency,       kKaButton,         nullptr},
    {"win_frequency_contents",       &gWinFrequencyContents,        OnRunWinFrequency,       kKaChoice,         nullptr},
    {"win_frequency_matrix",         &gWinFrequencyMatrix,          nullptr,                 kKaMatrix,         IsRadialNetwork},
    // Results views and the pre/post-processing editor.
    {"runone_inputs_matrix",         &gRunoneInputsMatrix,          nullptr,                 kKaMatrix,         NetworkLoaded},
    {"runone_outputs_matrix",        &gRunoneOutputsMatrix,         nullptr,                 kKaMatrix,         nullptr},
    {"oneoff_inputs_matrix",         &gOneoffInputsMatrix,          nullptr,                 kKaMatrix,         NetworkLoaded},
    {"oneoff_outputs_matrix",        &gOneoffOutputsMatrix,         nullptr,                 kKaMatrix,         nullptr},
    {"runall_results_matrix",        &gRunallResultsMatrix,         nullptr,                 kKaMatrix,         NetworkLoaded},
    {"reg_factors_matrix",           &gRegFactorsMatrix,            nullptr,                 kKaMatrix,         HasNumericOutput},
    {"class_factors_matrix",         &gClassFactorsMatrix,          nullptr,                 kKaMatrix,         HasNominalOutput},
    {"norm_factors_matrix",          &gNormFactorsMatrix,           nullptr,                 kKaMatrix,         NetworkLoaded},
    {"norm_inputs",                  &gNormInputs,                  OnNormInputs,            kKaInteger,        nullptr},
    {"norm_outputs",                 &gNormOutputs,                 OnNormOutputs,           kKaInteger,        nullptr},
    {"norm_steps",                   &gNormSteps,                   OnNormSteps,             kKaInteger,        nullptr},
    {"norm_lookahead",               &gNormLookahead,               OnNormLookahead,         kKaInteger,        nullptr},

    // Help menu, the web page and the About window.
    {"help_contents",                nullptr,                       HelpContents,            kKaMenuCommand,    nullptr},
    {"help_glossary",                nullptr,                       HelpGlossary,            kKaMenuCommand,    nullptr},
    {"help_on_help",                 nullptr,                       HelpOnHelp,              kKaMenuCommand,    nullptr},
    {"help_webpage",                 nullptr,                       OpenWebPage,             kKaMenuCommand,    nullptr},
    {"webpage_clipboard",            nullptr,                       CopyWebAddress,          kKaButton,         nullptr},
    {"webpage_address",              &gWebAddress,                  nullptr,                 kKaString,         nullptr},
    {"webpage_descrip",              nullptr,                       OnWebpageDescrip,        kKaCanvas,         nullptr},
    {"zzz_about",                    nullptr,                       OnZzzAbout,              kKaCanvas,         nullptr},
    {"close",                        nullptr,                       OnCloseButton,           kKaButton,         nullptr},

    // Window menu.
    {"htile_mdi_window",             nullptr,                       TileWindowsHorizontally, kKaMenuCommand,    nullptr},
    {"vtile_mdi_window",             nullptr,                       TileWindowsVertically,   kKaMenuCommand,    nullptr},
    {"cascade_mdi_window",           nullptr,                       CascadeWindows,          kKaMenuCommand,    nullptr},
    {"arrange_mdi_window",           nullptr,                       ArrangeIcons,            kKaMenuCommand,    nullptr},
    {"closeall_mdi_window",          nullptr,                       CloseAllWindows,         kKaMenuCommand,    nullptr},
    {"minimizeall_mdi_window",       nullptr,                       MinimizeAllWindows,      kKaMenuCommand,    nullptr},
    {"restoreall_mdi_window",        nullptr,                       RestoreAllWindows,       kKaMenuCommand,    nullptr},
    {"window_choice",                &gWindowChoiceList,            nullptr,                 kKaSingleSelectList, nullptr},
    {"window_choice_ok",             nullptr,                       WindowChoiceOk,          kKaButton,         nullptr},
    {"window_choice_cancel",         nullptr,                       WindowChoiceCancel,      kKaButton,         nullptr},

    // Edit menu: forwarded to the window with the keyboard focus.
    {"edit_undo",                    nullptr,                       EditUndo,                kKaMenuCommand,    nullptr},
    {"edit_cut",                     nullptr,                       EditCut,                 kKaMenuCommand,    nullptr},
    {"edit_copy",                    nullptr,                       EditCopy,                kKaMenuCommand,    nullptr},
    {"edit_paste",                   nullptr,                       EditPaste,               kKaMenuCommand,    nullptr},
    {"edit_clear",                   nullptr,                       EditClear,               kKaMenuCommand,    nullptr},

    // The network designer wizard: its pages, settings and variable lists.
    {"kry_launch",                    nullptr,                       KryLaunch,               kKaMenuCommand,    PatternSetLoaded},
    {"kry_back",                      nullptr,                       KryBack,                 kKaButton,         nullptr},
    {"kry_next",                      nullptr,                       KryNext,                 kKaButton,         nullptr},
    {"kry_finish",                    nullptr,                       KryFinish,               kKaButton,         nullptr},
    {"kry_multiple_output",           nullptr,                       KryMultipleOutput,       kKaButton,         nullptr},
    {"kry_banner",                    &gKryBanner,                   nullptr,                 kKaString,         nullptr},
    {"kry_version",                   &gKryVersion,                  nullptr,                 kKaChoice,         nullptr},
    {"kry_ts",                        &gKryTs,                       nullptr,                 kKaChoice,         nullptr},
    {"kry_ts_steps",                  &gKryTsSteps,                  KryCheckTimeSeriesSteps, kKaInteger,        nullptr},
    {"kry_output_selection",          &gKryOutputSelection,          nullptr,                 kKaSingleSelectList, nullptr},
    {"kry_multiple_output_selection", &gKryMultipleOutputSelection,  KryFormatOutputSelectionText, kKaMultiSelectList, nullptr},
    {"kry_multiple_output_selection_text", &gKryMultipleOutputSelectionText, KryParseOutputSelectionText, kKaString,         nullptr},
    {"kry_input_selection",           &gKryInputSelection,           KryFormatInputSelectionText, kKaMultiSelectList, nullptr},
    {"kry_input_selection_text",      &gKryInputSelectionText,       KryParseInputSelectionText, kKaString,         nullptr},
    {"kry_feature_select",            &gKryFeatureSelect,            nullptr,                 kKaSwitch,         nullptr},
    {"kry_verify",                    &gKryVerify,                   nullptr,                 kKaChoice,         nullptr},
    {"kry_tpats",                     &gKryTpats,                    KryCheckTrainCases,      kKaInteger,        nullptr},
    {"kry_vpats",                     &gKryVpats,                    KryCheckVerifyCases,     kKaInteger,        nullptr},
    {"kry_xpats",                     &gKryXpats,                    KryCheckTestCases,       kKaInteger,        nullptr},
    {"kry_ignore_missing",            &gKryIgnoreMissing,            KryIgnoreMissingChanged, kKaSwitch,         nullptr},
    {"kry_mlp3",                      &gKryMlp3,                     nullptr,                 kKaSwitch,         nullptr},
    {"kry_mlp4",                      &gKryMlp4,                     nullptr,                 kKaSwitch,         nullptr},
    {"kry_rbf",                       &gKryRbf,                      nullptr,                 kKaSwitch,         nullptr},
    {"kry_linear",                    &gKryLinear,                   nullptr,                 kKaSwitch,         nullptr},
    {"kry_bayesian",                  &gKryBayesian,                 nullptr,                 kKaSwitch,         nullptr},
    {"kry_netsize",                   &gKryNetsize,                  nullptr,                 kKaSwitch,         nullptr},
    {"kry_mlp3_hidden",               &gKryMlp3Hidden,               KryCheckHiddenUnits,     kKaInteger,        nullptr},
    {"kry_mlp4_hidden1",              &gKryMlp4Hidden1,              KryCheckHiddenUnits,     kKaInteger,        nullptr},
    {"kry_mlp4_hidden2",              &gKryMlp4Hidden2,              KryCheckHiddenUnits,     kKaInteger,        nullptr},
    {"kry_rbf_hidden",                &gKryRbfHidden,                KryCheckHiddenUnits,     kKaInteger,        nullptr},
    {"kry_search_type",               &gKrySearchType,               nullptr,                 kKaChoice,         nullptr},
    {"kry_hours",                     &gKryHours,                    nullptr,                 kKaInteger,        nullptr},
    {"kry_minutes",                   &gKryMinutes,                  nullptr,                 kKaInteger,        nullptr},
    {"kry_runall",                    &gKryRunall,                   nullptr,                 kKaSwitch,         nullptr},
    {"kry_stats",                     &gKryStats,                    nullptr,                 kKaSwitch,         nullptr},
    {"kry_sensitivity",               &gKrySensitivity,              nullptr,                 kKaSwitch,         nullptr},
    {"kry_roc",                       &gKryRoc,                      nullptr,                 kKaSwitch,         nullptr},
    {"kry_ts_proj",                   &gKryTsProj,                   nullptr,                 kKaSwitch,         nullptr},
    {"kry_winners",                   &gKryWinners,                  nullptr,                 kKaChoice,         nullptr},
    {"kry_netbank_full",              &gKryNetbankFull,              nullptr,                 kKaChoice,         nullptr},
    {"kry_maximum_networks",          &gKryMaximumNetworks,          KryCheckMaxNetworks,     kKaInteger,        nullptr},
    {"kry_accept_2",                  &gKryAccept2,                  KryClampThresholds,      kKaDouble,         nullptr},
    {"kry_reject_2",                  &gKryReject2,                  KryClampThresholds,      kKaDouble,         nullptr},
    {"kry_accept_n",                  &gKryAcceptN,                  KryClampThresholds,      kKaDouble,         nullptr},
    {"kry_reject_n",                  &gKryRejectN,                  KryClampThresholds,      kKaDouble,         nullptr},
    {"kry_twoclass",                  &gKryTwoclass,                 nullptr,                 kKaChoice,         nullptr},

    // Tool strip.
    {"tool_newnet",                   nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_loadnet",                  nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_savenet",                  nullptr,                       OnToolButton,            kKaToolButton,     NetworkLoaded},
    {"tool_newpat",                   nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_loadpat",                  nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_savepat",                  nullptr,                       OnToolButton,            kKaToolButton,     PatternSetLoaded},
    {"tool_net",                      nullptr,                       OnToolButton,            kKaToolButton,     NetworkLoaded},
    {"tool_pat",                      nullptr,                       OnToolButton,            kKaToolButton,     PatternSetLoaded},
    {"tool_netbank",                  nullptr,                       OnToolButton,            kKaToolButton,     NetworkLoaded},
    {"tool_norm",                     nullptr,                       OnToolButton,            kKaToolButton,     NetworkLoaded},
    {"tool_ga",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_wizard",                   nullptr,                       OnToolButton,            kKaToolButton,     PatternSetLoaded},
    {"tool_bp",                       nullptr,                       OnToolButton,            kKaToolButton,     IsGradientNetwork},
    {"tool_qp",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_dbd",                      nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_cgd",                      nullptr,                       OnToolButton,            kKaToolButton,     IsGradientNetwork},
    {"tool_qn",                       nullptr,                       OnToolButton,            kKaToolButton,     IsGradientNetwork},
    {"tool_lm",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_koho",                     nullptr,                       OnToolButton,            kKaToolButton,     IsRadialNetwork},
    {"tool_rbf",                      nullptr,                       OnToolButton,            kKaToolButton,     IsRadialNetwork},
    {"tool_prob",                     nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_pca",                      nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_weight",                   nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_stop",                     nullptr,                       OnToolButton,            kKaToolButton,     NetworkLoaded},
    {"tool_best",                     nullptr,                       OnToolButton,            kKaToolButton,     NetworkLoaded},
    {"tool_graph",                    nullptr,                       OnToolButton,            kKaToolButton,     NetworkLoaded},
    {"tool_runone",                   nullptr,                       OnToolButton,            kKaToolButton,     NetworkLoaded},
    {"tool_oneoff",                   nullptr,                       OnToolButton,            kKaToolButton,     NetworkLoaded},
    {"tool_runall",                   nullptr,                       OnToolButton,            kKaToolButton,     NetworkLoaded},
    {"tool_topo",                     nullptr,                       OnToolButton,            kKaToolButton,     IsRadialNetwork},
    {"tool_bar",                      nullptr,                       OnToolButton,            kKaToolButton,     NetworkLoaded},
    {"tool_class",                    nullptr,                       OnToolButton,            kKaToolButton,     HasNominalOutput},
    {"tool_regress",                  nullptr,                       OnToolButton,            kKaToolButton,     HasNumericOutput},
    {"tool_win",                      nullptr,                       OnToolButton,            kKaToolButton,     IsRadialNetwork},
    {"tool_act",                      nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_wdist",                    nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_reg",                     nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_savestat",                nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_ua",                      nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_weig",                    nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_A",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_B",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_C",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_D",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_E",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_F",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_G",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_H",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_I",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_J",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_K",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_L",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_M",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_N",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_O",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_P",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_Q",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_R",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_S",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_T",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_U",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_V",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_W",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_X",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_Y",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_Z",                       nullptr,                       OnToolButton,            kKaToolButton,     nullptr},
    {"tool_commitnet",               nullptr,                       OnToolCommitnet,         kKaToolButton,     NetworkLoaded},
    {"tool_module",                  nullptr,                       LaunchStatPackage,       kKaToolButton,     QvaPackageInstalled},
    {"tool_help",                    nullptr,                       OnToolButton,            kKaHelpToolButton, nullptr},

    {nullptr,                        nullptr,                       nullptr,                 0,                 nullptr},
};
// clang-format on
