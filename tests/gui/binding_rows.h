/*
 * Holds the expected side of the binding table tests as two constant tables of blank-separated
 * names, one grouped by type code and one by enable predicate. BindingRowNames splits a group's
 * text into single names; the tests loop over the groups, split each one and compare the names
 * with the rows of gKaParameterTable. PredicateOfRow goes the other way, from one name to its
 * predicate. The two tables are linked only by the names, so a new row with a predicate has to be
 * entered in both. Nothing here changes at run time.
 */
#pragma once
// What the binding table must hold, for the tests that check the program's
// table, menus and tool buttons against it: the parameter names of each type
// code, and the rows each enable predicate serves (every other row is always
// enabled).
#include <sstream>
#include <string>
#include <vector>

#include "gui/enable_predicates.h"
#include "gui/kag_parameter.h"

// One group of expected rows that share a type code. A code may head more than one group, as
// kKaSingleSelectList and kKaButton do: the row test merges the groups by name, so neither their
// order nor the split between them matters.
struct BindingRowsOfType {
    // Compared for equality with the type of the row that KaFindBinding returns, so moving a name
    // to another group makes the test expect another type.
    int type;
    // Points at a string literal, so there is nothing to free. It must not be null, since
    // BindingRowNames builds a string from it.
    const char* names;  // separated by blanks
};

// A name stands here once for each row the program's table must have, which is why shuffle appears
// twice under kKaSwitch. The compiler joins neighbouring literals with nothing between them, so
// each line but a group's last needs a trailing blank: without it net_layer and net_layer_units
// would become one name. The names must come to 482; with the marker row, whose type has no group
// here, that makes the 483 the row test expects, so adding or removing a row means changing that
// number too.
inline constexpr BindingRowsOfType kBindingRowsByType[] = {
    {kKaInteger,
     "newnet_inputs newnet_outputs newnet_steps newnet_lookahead newnet_no_layers  "
     "training_graph_interval pattern_new_inputs pattern_new_outputs pattern_no_inputs  "
     "pattern_no_outputs pattern_no_training pattern_no_verification pattern_no_test net_layer  "
     "net_layer_units net_layer_width runone_pattern time_series_length time_series_variable  "
     "topo_pattern_no topo_unit_no reg_output class_output norm_inputs norm_outputs norm_steps  "
     "norm_lookahead netbank_maxnetworks netbank_nonetworks netbank_currnetwork netbank_replaceno  "
     "stop_error_window knearest_neighbours cluster_x cluster_y cluster_groupby ga_population  "
     "ga_generations and_iterations response_layer response_output reponse_x response_y  "
     "response_xsteps response_ysteps attribute_no attribute_value attribute_no_noms case_edit_no  "
     "case_edit_from case_edit_to case_edit_insert case_edit_extras var_edit_from var_edit_to  "
     "var_edit_insert var_edit_extras kry_ts_steps kry_tpats kry_vpats kry_xpats kry_mlp3_hidden  "
     "kry_mlp4_hidden1 kry_mlp4_hidden2 kry_rbf_hidden kry_hours kry_minutes kry_maximum_networks  "
     "class_knearest_k class_knearest_l"},
    {kKaDouble,
     "start_eta end_eta start_momentum end_momentum training_noise start_neighbourhood  "
     "end_neighbourhood lvq_epsilon lvq_beta training_error verification_error test_error  "
     "runone_error topo_activation class_accept class_reject net_activations_barmax  "
     "best_training_error best_verification_error best_unit_penalty stop_error_threshold  "
     "stop_verification_threshold stop_error_delta stop_verification_delta net_randomise_min  "
     "net_randomise_max quickprop_nudge quickprop_accel dbd_increment dbd_decay dbd_smoothing  "
     "newton_tolerance levenberg_ratio weigend_lambda weigend_scale weigend_fanout deviation  "
     "probabilistic_smoothing ga_mutation_rate ga_crossover_rate ga_replacement_rate ga_sampling_rate  "
     "reponse_xmin reponse_xmax reponse_ymin reponse_ymax kry_accept_2 kry_reject_2 kry_accept_n  "
     "kry_reject_n roc_area roc_loss roc_threshold class_winfreq_lprop sensitivity_tbase  "
     "sensitivity_vbase sensitivity_threshold"},
    {kKaString,
     "training_graph_label topo_pattern_name topo_unit_name webpage_address cluster_groupvar  "
     "cluster_xvar cluster_yvar response_xvar response_yvar response_zvar attribute_name  "
     "attribute_label case_edit_name case_edit_from_name case_edit_to_name case_edit_insert_name  "
     "var_edit_from_name var_edit_to_name var_edit_insert_name kry_banner kry_input_selection_text  "
     "kry_multiple_output_selection_text import_wiz_missing"},
    {kKaList, "net_randomise_type net_randomise_which"},
    {kKaSwitch,
     "shuffle shuffle pattern_error_real_time weight_bar_real_time att_unit_match cross_verification  "
     "best_remember best_netbank netbank_informwhenfull ga_elitism ga_existing_tv winpos_autostore  "
     "startup_open_dataset open_dataset_launch_wizard longvar_suppress longvar_display badnom_display  "
     "kry_feature_select kry_ignore_missing kry_mlp3 kry_mlp4 kry_rbf kry_linear kry_bayesian  "
     "kry_netsize kry_runall kry_stats kry_sensitivity kry_roc kry_ts_proj roc_train roc_verify  "
     "roc_test import_wiz_rows import_wiz_cols export_wiz_rows export_wiz_cols export_wiz_type  "
     "codegen_harness"},
    {kKaChoice,
     "newnet_type lvq_type net_weights_shown runone_outputs_shown oneoff_outputs_shown outputs_shown  "
     "time_series_start win_frequency_contents classify_by norm_input norm_output netbank_whenfull  "
     "netbank_verbosity net_layer_act_fn net_layer_psp_fn net_error_fn cluster_grouptype  "
     "cluster_xtype cluster_ytype feature_algorithm response_type clipboard_row_export  "
     "clipboard_column_export clipboard_row_import clipboard_column_import quantivera_export  "
     "kry_version kry_ts kry_verify kry_search_type kry_winners kry_netbank_full kry_twoclass  "
     "import_wiz_delim"},
    {kKaIntegerNoRange, "epochs"},
    {kKaButton,
     "close newnet_advise newnet_commit backprop_train backprop_jog backprop_reinit stop  "
     "kohonen_train kohonen_reinit lvq_train clear_training_graph pattern_create runone_run  "
     "oneoff_clear oneoff_test runall_run results_to_data time_series_run pattern_error_update  "
     "weight_bar_update topo_run run_win_frequency att_to_unit unit_to_att reg_run class_run  "
     "webpage_clipboard norm_scale best_restore best_discard netbank_addnet netbank_replacenet  "
     "netbank_best netbank_options net_randomise quickprop_train quickprop_jog quickprop_reinit  "
     "modeltrust_train dbd_train dbd_jog dbd_reinit conjugate_train newton_train levenberg_train  "
     "weigend_prune_hidden weigend_prune_input pca_train sample_center kmeans_center  "
     "explicit_deviation isotropic_deviation knearest_deviation rbf_train probabilistic_train  "
     "regression_train net_layer_delete cluster_update inputga_run inputga_mask_apply and_run  "
     "response_plot response_mean response_range response_gplot response_gdata attribute_delete  "
     "case_edit_add case_edit_move case_edit_copy case_edit_delete case_edit_train  "
     "case_edit_verification case_edit_test case_edit_ignore var_edit_add var_edit_move var_edit_copy  "
     "var_edit_delete var_edit_input var_edit_output var_edit_io var_edit_ignore winpos_save  "
     "winpos_restore winpos_clear longvar_ok longvar_cancel longvar_options kry_back kry_next  "
     "kry_finish kry_multiple_output roc_update roc_apply class_knearest class_winfreq  "
     "sensitivity_update sensitivity_prune import_wiz_run export_wiz_run codegen_file"},
    {kKaGraph, "training_graph time_series_graph response_graph roc_graph"},
    {kKaMenuCommand,
     "color_units file_open_network file_append_network file_open_pattern file_saveas_network  "
     "file_saveas_pattern file_close_network file_close_pattern file_save_network file_save_pattern  "
     "file_new_netbank file_exit edit_undo edit_cut edit_clear edit_copy edit_paste shuffle_tv  "
     "shuffle_tvt shuffle_all shuffle_group shuffle_index ignore_missing_cases  "
     "ignore_missing_variables help_contents help_on_help help_glossary help_webpage linear_train  "
     "var_edit_namenom menu_separator htile_mdi_window vtile_mdi_window cascade_mdi_window  "
     "arrange_mdi_window closeall_mdi_window minimizeall_mdi_window restoreall_mdi_window kry_launch  "
     "kry_detail file_export_onnx"},
    {kKaTextWindow, "kry_messages"},
    {kKaCanvas, "net_display topo_map zzz_about webpage_descrip response_surface longvar_message"},
    {kKaMatrix,
     "newnet_prepost_matrix no_layers_matrix pattern_matrix net_weights_matrix runone_inputs_matrix  "
     "runone_outputs_matrix oneoff_inputs_matrix oneoff_outputs_matrix runall_results_matrix  "
     "win_frequency_matrix net_activations_matrix reg_factors_matrix class_factors_matrix  "
     "norm_factors_matrix netbank_matrix pca_matrix probabilistic_priors_matrix  "
     "probabilistic_loss_matrix inputga_mask_matrix response_matrix class_matrix sensitivity_matrix  "
     "import_wiz_matrix"},
    {kKaBarChart, "pattern_bar weight_bar net_activations_bar"},
    {kKaHelpToolButton, "tool_help"},
    {kKaScatter, "pattern_scatter"},
    {kKaToolButton,
     "tool_loadnet tool_loadpat tool_savenet tool_savepat tool_commitnet tool_graph tool_bar tool_bp  "
     "tool_pat tool_net tool_netbank tool_runone tool_class tool_regress tool_topo tool_koho tool_win  "
     "tool_runall tool_module tool_wizard tool_norm tool_stop tool_best tool_oneoff tool_rbf tool_cgd  "
     "tool_qn tool_act tool_dbd tool_newnet tool_newpat tool_prob tool_qp tool_reg tool_savestat  "
     "tool_ua tool_wdist tool_weight tool_A tool_B tool_C tool_D tool_E tool_F tool_G tool_H tool_I  "
     "tool_J tool_K tool_L tool_M tool_N tool_O tool_P tool_Q tool_R tool_S tool_T tool_U tool_V  "
     "tool_W tool_X tool_Y tool_Z tool_ga tool_pca tool_weig tool_lm"},
    {kKaMultiSelectList, "kry_input_selection kry_multiple_output_selection"},
    {kKaSingleSelectList, "kry_output_selection"},
    // the list of every window, from the Window menu
    {kKaSingleSelectList, "window_choice"},
    {kKaButton, "window_choice_ok window_choice_cancel"},
};

// One predicate and the rows it enables. Names must be unique across these groups, because a row
// carries a single predicate; the predicate test fails on a name it meets a second time.
struct RowsOfPredicate {
    // Compared by identity with the row's enabled field, so a different function giving the same
    // answers would not match.
    KaEnablePredicate predicate;
    // Split by BindingRowNames as well, so a line that another literal follows must end in a blank
    // here too.
    const char* names;  // separated by blanks
};

// The names are rows of several kinds, not only menu items and tool buttons: topo_map is a canvas
// and ga_population an integer. Listing one row does not cover its relatives. Of the names
// beginning with quickprop only quickprop_accel is here, so quickprop_train is expected to have a
// null predicate, and the test fails if the program gives it one without an entry here. Conditions
// are not combined either: a row has just the predicate of its group.
inline const RowsOfPredicate kEnablePredicateRows[] = {
    {NetworkLoaded,
     "tool_savenet tool_commitnet tool_graph tool_bar tool_net tool_netbank tool_runone tool_runall "
     "tool_norm tool_stop tool_best tool_oneoff net_display file_append_network file_saveas_network "
     "file_close_network file_save_network training_graph net_weights_matrix runone_inputs_matrix "
     "oneoff_inputs_matrix runall_results_matrix pattern_bar weight_bar net_activations_matrix "
     "norm_factors_matrix best_remember netbank_maxnetworks netbank_matrix stop_error_threshold "
     "net_randomise_type net_layer_act_fn net_error_fn response_type sensitivity_matrix file_export_onnx"},
    {PatternSetLoaded,
     "tool_savepat tool_pat tool_wizard file_saveas_pattern file_close_pattern file_save_pattern "
     "pattern_matrix shuffle_tv shuffle_tvt shuffle_all shuffle_group shuffle_index "
     "ignore_missing_cases ignore_missing_variables pattern_scatter ga_population case_edit_no "
     "case_edit_add case_edit_move case_edit_copy case_edit_delete case_edit_train "
     "case_edit_verification case_edit_test case_edit_ignore var_edit_add var_edit_move var_edit_copy "
     "var_edit_delete var_edit_namenom var_edit_input kry_launch"},
    {IsGradientNetwork,
     "tool_bp tool_cgd tool_qn backprop_train quickprop_accel modeltrust_train dbd_increment "
     "conjugate_train newton_train levenberg_train weigend_lambda"},
    {IsRadialNetwork,
     "tool_topo tool_koho tool_win tool_rbf kohonen_train lvq_train topo_map win_frequency_matrix "
     "sample_center class_knearest"},
    {IsPcaNetwork, "pca_matrix"},
    {IsProbabilisticNetwork, "probabilistic_priors_matrix"},
    {IsRegressionNetwork, "regression_train"},
    {HasNominalOutput, "tool_class class_factors_matrix"},
    {HasNumericOutput, "tool_regress reg_factors_matrix"},
    {IsTimeSeriesNetwork, "time_series_run"},
    {IsTwoClassNetwork, "roc_update"},
    {IsLinearNetwork, "linear_train"},
    {QvaPackageInstalled, "tool_module"},
};

// The names of a list, in order.
inline std::vector<std::string> BindingRowNames(const char* names)
{
    // The stream keeps its own copy of the text, so the returned strings do not depend on the
    // caller's pointer.
    std::istringstream in(names);
    std::vector<std::string> out;
    // Extraction skips runs of white space, so two blanks between names give no empty entry and
    // the last name needs no blank after it. An empty text gives an empty vector.
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The predicate that enables a row, or none.
inline KaEnablePredicate PredicateOfRow(const std::string& name)
{
    // Walks the groups in table order and returns at the first match, splitting the texts again on
    // each call. Whole names are compared, so tool_net is not taken for tool_netbank. For
    // pca_matrix four groups are searched in vain before the fifth gives IsPcaNetwork.
    for (const auto& group : kEnablePredicateRows)
        for (const std::string& n : BindingRowNames(group.names))
            if (n == name) return group.predicate;
    // Null stands for a row without a predicate, such as tool_help. A name that is no row at all
    // gets the same answer, so a null result does not prove that the row exists.
    return nullptr;
}
