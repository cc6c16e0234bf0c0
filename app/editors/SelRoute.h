// TfrmSelRoute: chooses the route to which map clicks add waypoints.
#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class PlorixFile;

class TfrmSelRoute : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kResultOK = 1;
    static constexpr int kResultCancel = 2;

    explicit TfrmSelRoute(QWidget* owner = nullptr);

    // Shows the picker over the routes of `data`; the index of the route chosen with OK (-1 for
    // data without routes), or nothing after Cancel.
    static std::optional<int> Pick(QWidget* owner, const PlorixFile& data);

    QLabel* lblSelRoute;
    QComboBox* cbSelRoute;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void FormCreate();
    // Lists every route's whole name and selects the first; a null data object changes nothing.
    void LoadRoutes(const PlorixFile* data);

    void reject() override;
};
