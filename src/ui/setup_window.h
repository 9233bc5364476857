#pragma once

#include <QDialog>

#include "files/settings.h"

class QCheckBox;
class QSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QDoubleSpinBox;
class QTabWidget;
class QButtonGroup;

namespace tle {

// The settings window "塔维克设置": three tabs holding every stored option.
class SetupWindow : public QDialog {
    Q_OBJECT
public:
    explicit SetupWindow(QWidget* parent);

    // Shows SETTINGS in the controls and rebuilds the captions.
    void ShowSettings(const Settings& settings);
    // The settings as the controls show them (the keys without a control as last shown).
    Settings CurrentSettings() const;
    // The number in the layer field.
    int EditedLayer() const;

    QTabWidget* PageControlSetup;
    QSlider* TraBarRhythm;
    QSlider* TrackBarVol;
    QCheckBox* CheckBoxShowSub;
    QCheckBox* ChkBoxWavSmooth;
    QCheckBox* CheckBoxReduce;
    QCheckBox* CheckBoxSing;
    QCheckBox* chkBoxUseMagnet;
    QLineEdit* LabeledEditLayer;
    QButtonGroup* RadioGroupLaw;
    QSlider* TrackBarLoopTime;
    QSlider* TrackBarOutDelay;
    QCheckBox* CheckBoxSnapShots;       // "吸附镜头切换"
    QSpinBox* SpinShotZone;             // frames
    QSpinBox* SpinShotOutGap;           // frames
    QCheckBox* CheckBoxAlignToFrames;   // "对齐到帧"
    QCheckBox* CheckBoxPreciseMagnets;  // beside the out-point delay: snap onto the true speech boundaries
    QSlider* TrackBarMinTime;
    // 字幕检查: the limits of the quality check.
    QSpinBox* SpinReadingSpeed;
    QSpinBox* SpinReadingSpeedCjk;
    QDoubleSpinBox* SpinCheckMinTime;
    QDoubleSpinBox* SpinCheckMaxTime;
    QSpinBox* SpinCheckGapFrames;
    QLabel* LabelLoopTime;
    QLabel* LabelOutDelay;
    QLabel* LabelMinTime;
    QSlider* TrackBarKeyStep;
    QSlider* TrackBarMouseStep;
    QLabel* LabelKeyStep;
    QLabel* LabelMouseStep;
    QCheckBox* CheckBoxGestureFlat;
    QCheckBox* CheckBoxGestureOffset;
    QCheckBox* CheckBoxClickPlay;

signals:
    // LabeledEditLayerChange: the next load asks for another layer.
    void layerChanged();

private:
    QWidget* BuildCommonTab();
    QWidget* BuildRulesTab();
    QWidget* BuildKeysTab();
    QWidget* BuildCheckTab();
    void RefreshCaptions();

    Settings m_settings;
};

}  // namespace tle
