/*
 * Sets the application's style, palette and default font, and supplies helpers that choose Chinese
 * typefaces and colour single widgets. Font choice falls back through a list of names, so texts
 * stay readable where the preferred face is not installed.
 */
#include "ui/form_look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

namespace tle {

namespace {

const QStringList& LinuxKaiFamilies() {
    static const QStringList families = {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UKai TW"),
                                         QStringLiteral("AR PL UKai HK"),
                                         QStringLiteral("AR PL UKai TW MBE")};
    return families;
}

}  // namespace

void ApplyDarkLook(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    const QColor window(24, 24, 27), base(34, 34, 37), text(214, 214, 220), dim(110, 110, 118);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(44, 44, 48));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(46, 46, 52));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, QColor(250, 245, 215));
    p.setColor(QPalette::ToolTipText, QColor(20, 20, 20));
    p.setColor(QPalette::Highlight, QColor(56, 110, 170));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(120, 170, 230));
    // The calls above set a colour for all palette groups at once, so the dimmed disabled text has
    // to come after them or it would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, dim);
    }
    app.setPalette(p);
    QFont ui(QStringLiteral("WenQuanYi Micro Hei"));
    ui.setPointSize(10);
    app.setFont(ui);
}

QString KaiFamily(const QString& name, const QStringList& installed) {
    if (installed.contains(name)) return name;
    // With "楷体" requested but only "楷体_GB2312" and "AR PL UKai CN" installed, the prefix match
    // wins and the first is returned. Among the Linux families the order of our list decides, not
    // that of the installed ones.
    for (const QString& family : installed) {
        if (family.startsWith(QStringLiteral("楷体"))) return family;
    }
    for (const QString& family : LinuxKaiFamilies()) {
        if (installed.contains(family)) return family;
    }
    return name;
}

QString KaiFamily(const QString& name) {
    // The font database needs the application object, so call this only once that exists; the
    // other overload works on any list.
    return KaiFamily(name, QFontDatabase::families());
}

QFont SongFont(int pointSize) {
    QFont font(QStringLiteral("宋体"));
    // Qt tries these in order, also for single characters that an earlier face lacks.
    font.setFamilies(
        {QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(pointSize);
    return font;
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // new colour would not show.
    widget->setAutoFillBackground(true);
}

void SetForeground(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

}  // namespace tle
