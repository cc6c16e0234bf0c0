#include "app/frame/MainFrame.h"

TfrmMain* frmMain = nullptr;

// Placeholder until the frame lands.
TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {}
TfrmMain::~TfrmMain() = default;
