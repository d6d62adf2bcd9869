#pragma once
// The names of the workbench's own window classes: the frame and its
// pop-ups, the MDI children and the small controls. Start-up and the custom
// controls register them; the window list, the control factory and the event
// road make and recognise windows by them.

// The frame and the pop-up windows (the frame's procedure serves both).
inline constexpr const char* kFrameClass = "QVA NN";
// The MDI children.
inline constexpr const char* kMdiChildClass = "MDICHILD";

// The custom controls (custom_controls.h).
inline constexpr const char* kStaticClass = "SORVEXSTATIC";
inline constexpr const char* kCheckBoxClass = "SORVEXCHECKBOX";
inline constexpr const char* kRadioGroupClass = "SORVEXRADIOGROUP";
inline constexpr const char* kRadioButtonClass = "SORVEXRADIOBUTTON";
inline constexpr const char* kMicroScrollClass = "SORVEXMICROSCROLL";
inline constexpr const char* kToolButtonClass = "SORVEXTOOLBUTTON";
inline constexpr const char* kWhatifClass = "SORVEXWHATIF";
