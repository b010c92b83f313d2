#pragma once

#include "model/painel/TModelPainelInicio.h"
#include "view/template/TFiltroLista.h"

#include <QFrame>
#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QGridLayout;
class QLabel;
class QToolButton;
class iControllerThread;

// One figure of the home page: a big number, what it counts and a line
// below (the money it adds up to). A click, Enter or Space opens the window
// the figure belongs to.
class TCartaoPainel final : public QFrame {
    Q_OBJECT
public:
    TCartaoPainel(const QString &ANome, const QString &ALegenda, QWidget *AParent);
    void Mostrar(const QString &AValor, const QString &ADetalhe);
    // Draws the figure in the colour of what needs attention (overdue).
    void SetAlerta(bool AAlerta);
    [[nodiscard]] bool Alerta() const;
    [[nodiscard]] QString Valor() const;
    [[nodiscard]] QString Detalhe() const;
    [[nodiscard]] QString Legenda() const;

signals:
    void Acionado();

protected:
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    QLabel *FValor = nullptr;
    QLabel *FLegenda = nullptr;
    QLabel *FDetalhe = nullptr;
};

// The money received in each of the last 12 months, as bars.
class TGraficoMeses final : public QWidget {
public:
    explicit TGraficoMeses(QWidget *AParent);
    void SetMeses(const QList<QPair<QDate, TMoney>> &AMeses);
    [[nodiscard]] const QList<QPair<QDate, TMoney>> &Meses() const { return FMeses; }
    [[nodiscard]] QSize sizeHint() const override { return {360, 150}; }

protected:
    void paintEvent(QPaintEvent *AEvent) override;

private:
    QList<QPair<QDate, TMoney>> FMeses;
};

// The office at a glance on the home page: installments due this week and
// overdue, requests out collecting and assets out, the month's proposals and
// the money received. All figures come in one request to the service, read
// by a background task (never on the user-interface thread); only the figures
// the user's permissions cover are read and shown, and the cards of the
// others leave no gap. A failed reading says so on the panel, without a
// dialog: the home page must never stand in the user's way.
//
// Cards (object names): cardReceberSemana, cardReceberVencidas,
// cardRecebidoMes, cardPagarSemana, cardPagarVencidas, cardSolicitacoesColeta,
// cardPatrimoniosExpedidos, cardPropostasMes; the chart graficoRecebido.
class TViewPainelInicio final : public QFrame {
    Q_OBJECT
public:
    explicit TViewPainelInicio(QWidget *AParent = nullptr);
    ~TViewPainelInicio() override;

    // What the current user may see, asked at every reading.
    void SetAcessos(std::function<TPainelAcessos()> AAcessos) { FAcessos = std::move(AAcessos); }
    // Opens a window by its key (the main window's menu opener) and, once the
    // figures are read, sets its list's filter fields so that it shows
    // exactly the rows the figure counts (no filter before the first reading).
    using TAbrir = std::function<void(const QString &AChave, const std::optional<TFiltroLista> &AFiltro)>;
    void SetAbrir(TAbrir AAbrir) { FAbrir = std::move(AAbrir); }
    // The filter a card's window gets from the figures on show.
    [[nodiscard]] std::optional<TFiltroLista> FiltroDoCartao(const QString &ANome) const;

    // Starts a reading in the background. A reading already under way is
    // not doubled: false then.
    bool Atualizar();
    [[nodiscard]] bool Ocupado() const;
    [[nodiscard]] const TPainelNumeros &Numeros() const { return FNumeros; }
    [[nodiscard]] TCartaoPainel *Cartao(const QString &ANome) const { return FCartoes.value(ANome); }
    // The names of the cards on show, in reading order.
    [[nodiscard]] QStringList CartoesVisiveis() const;
    [[nodiscard]] QString Situacao() const;

signals:
    // A reading ended: its figures are on show, or its failure is told.
    void Atualizado();

protected:
    // A narrow panel (a small screen) takes fewer cards to a row.
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void Mostrar(const TPainelNumeros &ANumeros);
    void Falhou(const QString &AMensagem);
    void Arrumar(const TPainelAcessos &AAcessos);
    TCartaoPainel *NovoCartao(const QString &ANome, const QString &ALegenda, const QString &AChave);

    std::shared_ptr<iControllerThread> FThread;
    std::function<TPainelAcessos()> FAcessos;
    TAbrir FAbrir;
    TPainelNumeros FNumeros;
    QHash<QString, TCartaoPainel *> FCartoes;
    QStringList FOrdem;
    QGridLayout *FGrade = nullptr;
    QWidget *FQuadroGrafico = nullptr;
    TGraficoMeses *FGrafico = nullptr;
    QLabel *FSituacao = nullptr;
    QToolButton *FBtnAtualizar = nullptr;
    TPainelAcessos FAcessosMostrados;
    int FColunas = 4;
};
