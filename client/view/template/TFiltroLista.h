#pragma once

#include <QDate>
#include <QString>

#include <optional>

// What a list is asked to show from elsewhere (a figure of the home page):
// the values its own filter fields take before it searches, so the user sees
// why the list holds what it holds and can widen it. A field left unset keeps
// what the window shows.
struct TFiltroLista {
    QString Texto = {};                       // the search box ("" clears it)
    std::optional<QDate> DataInicial = {};
    std::optional<QDate> DataFinal = {};
    std::optional<QString> Filtro = {};       // the value of the combo item to choose
};
