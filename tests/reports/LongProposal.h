/*
 * Builds one SQL script, with statements joined by newlines. It first removes any earlier copy of
 * proposal AProposal and every parameter with code 1000 or more. It then inserts AParameters
 * catalogue parameters, the proposal row, its APoints collection points, and one
 * proposta_parametro row for each pair of point and parameter.
 */
#pragma once

#include <QString>
#include <QStringList>

// SQL that adds a proposal with APoints collection points of AParameters
// parameters each (and the parameters themselves), for the long-proposal test
// and the benchmarks. The proposal's number is "900/2025".
inline QString LongProposalSql(int AProposal, int APoints, int AParameters)
{
    QStringList sql;
    // The deletes clear child tables before the proposal, so the script can run again over its own
    // rows. The tests also keep only the first three or four lines as cleanup.
    sql << QStringLiteral("DELETE FROM proposta_parametro WHERE COD_PROPOSTA_COMERCIAL = %1;").arg(AProposal)
        << QStringLiteral("DELETE FROM proposta_ponto_coleta WHERE COD_PROPOSTA_COMERCIAL = %1;").arg(AProposal)
        << QStringLiteral("DELETE FROM proposta_comercial WHERE CODIGO = %1;").arg(AProposal)
        << QStringLiteral("DELETE FROM cad_parametros WHERE CODIGO >= 1000;");
    QStringList parameters;
    // Parameter p gets code 999 + p, so the first is 1000, inside the range the fourth delete
    // clears. For p = 7 this gives internal code PT007 and cost 17.50.
    for (int p = 1; p <= AParameters; ++p)
        parameters << QStringLiteral("(%1, 'PT%2', 'Parâmetro de ensaio %2', 'Método interno POP-%2', 'mg/L', %3.50, 1)")
                          .arg(999 + p).arg(p, 3, 10, QLatin1Char('0')).arg(10 + p);
    sql << QStringLiteral("INSERT INTO cad_parametros (CODIGO, COD_INTERNO, PARAMETRO, METODOLOGIA, UNIDADE, CUSTO, "
                          "ID_USUARIO) VALUES %1;").arg(parameters.join(QStringLiteral(", ")));
    sql << QStringLiteral("INSERT INTO proposta_comercial (CODIGO, N_PROPOSTA, COD_CLIENTE, DATA, DIST_LABORATORIO, "
                          "MOTIVO_SOLICITA, QTD_PONTO, OBS, VLOR_PROPOSTA, ID_USUARIO) VALUES (%1, '900/2025', 3, NOW(), "
                          "'12 km', 'Campanha de monitoramento da bacia', %2, '', 123456.78, 1);")
               .arg(AProposal).arg(APoints);
    QStringList points;
    QStringList rows;
    for (int point = 1; point <= APoints; ++point) {
        // Point codes pack the proposal and the point: proposal 900, point 2 gives 900002. Codes
        // stay distinct while APoints is below 1000.
        const int code = AProposal * 1000 + point;
        points << QStringLiteral("(%1, %2, 'Ponto de monitoramento %3', 1, 1, 'L%3', 'S', 'F%3', 100.00, 100.00, 1)")
                      .arg(code).arg(AProposal).arg(point, 3, 10, QLatin1Char('0'));
        // Every point lists every parameter, so 6 points of 45 parameters make 270 rows.
        for (int p = 1; p <= AParameters; ++p)
            rows << QStringLiteral("(%1, %2, %3, 'L%4', 1)").arg(AProposal).arg(code).arg(999 + p)
                        .arg(point, 3, 10, QLatin1Char('0'));
    }
    sql << QStringLiteral("INSERT INTO proposta_ponto_coleta (CODIGO, COD_PROPOSTA_COMERCIAL, LOCAL_COLETA, COD_MATRIZ, "
                          "COD_PORTARIA, COD_IDENTIFICADOR, ADD_PARAMETRO, ID_FRASCO, VLR_UNITARIO, VLR_TOTAL, "
                          "ID_USUARIO) VALUES %1;").arg(points.join(QStringLiteral(", ")));
    sql << QStringLiteral("INSERT INTO proposta_parametro (COD_PROPOSTA_COMERCIAL, COD_PROPOSTA_PONTO_COLETA, "
                          "COD_PARAMETRO, COD_IDENTIFICADOR, ID_USUARIO) VALUES %1;").arg(rows.join(QStringLiteral(", ")));
    return sql.join(QLatin1Char('\n'));
}
