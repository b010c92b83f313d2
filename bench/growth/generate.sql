-- Ten years of a busy laboratory, grown on top of the demo database with
-- INSERT ... SELECT from MariaDB's sequence tables (seq_1_to_N), so that it
-- takes seconds, not hours. @scale = 1 gives the full size:
--   5,000 clients; 60,000 proposals with 180,000 points and 2.25 M
--   parameters; 40,000 requests with 80,000 points and 0.8 M parameters;
--   200,000 receivables (100,000 open and past due); 100,000 payables;
--   300,000 journal rows; one proposal with 1,006 versions of history.
-- Dates run from ten years before @hoje up to @hoje.
SET @scale = COALESCE(@scale, 1);
SET @hoje = COALESCE(@hoje, CURRENT_DATE);
SET @inicio = DATE_SUB(@hoje, INTERVAL 10 YEAR);
SET @dias = DATEDIFF(@hoje, @inicio);
SET @clientes = GREATEST(10, ROUND(5000 * @scale));
SET @propostas = GREATEST(10, ROUND(60000 * @scale));
SET @solicitacoes = GREATEST(10, ROUND(40000 * @scale));
SET @receber = GREATEST(10, ROUND(200000 * @scale));
SET @pagar = GREATEST(10, ROUND(100000 * @scale));
SET @transacoes = GREATEST(10, ROUND(300000 * @scale));
SET @base_cliente = (SELECT COALESCE(MAX(CODIGO), 0) FROM cad_clientes);

INSERT INTO cad_clientes (COD_INTERNO, NOME_DO_CLIENTE, NOME_FANTASIA, RAZAO_SOCIAL, CNPJ, PESSOA, CIDADE, UF, EMAIL, ID_USUARIO, DATA_ALTERACAO)
SELECT CONCAT('C', s.seq),
       CONCAT('Cliente ', s.seq), CONCAT('Fantasia ', s.seq),
       CONCAT(ELT(1 + s.seq % 8, 'Ambiental', 'Saneamento', 'Mineração', 'Agro', 'Química', 'Construtora', 'Indústria', 'Serviços'),
              ' ', ELT(1 + (s.seq DIV 8) % 6, 'Alfa', 'Beta', 'Sul', 'Norte', 'Vale', 'Serra'), ' ', s.seq, ' Ltda'),
       LPAD(s.seq, 14, '0'), 'JURIDICA', 'Curitiba', 'PR', CONCAT('c', s.seq, '@exemplo.com.br'), 1, NOW()
  FROM seq_1_to_1000000 s WHERE s.seq <= @clientes;

SET @base_proposta = (SELECT COALESCE(MAX(CODIGO), 0) FROM proposta_comercial);
INSERT INTO proposta_comercial (N_PROPOSTA, DATA, COD_CLIENTE, VLOR_PROPOSTA, ID_USUARIO, DATA_ALTERACAO)
SELECT CONCAT(LPAD(s.seq, 6, '0'), '/', YEAR(DATE_ADD(@inicio, INTERVAL (s.seq * @dias DIV @propostas) DAY))),
       DATE_ADD(@inicio, INTERVAL (s.seq * @dias DIV @propostas) DAY),
       @base_cliente + 1 + s.seq % @clientes, 1000 + s.seq % 9000, 1, NOW()
  FROM seq_1_to_10000000 s WHERE s.seq <= @propostas;

INSERT INTO proposta_ponto_coleta (COD_PROPOSTA_COMERCIAL, LOCAL_COLETA, COD_MATRIZ, COD_PORTARIA, COD_IDENTIFICADOR, ADD_PARAMETRO, VLR_UNITARIO, VLR_TOTAL, ID_USUARIO)
SELECT p.CODIGO, CONCAT('Ponto ', k.seq), 1, 1, CONCAT('P', k.seq), 'N', 100, 100, 1
  FROM proposta_comercial p JOIN seq_1_to_3 k WHERE p.CODIGO > @base_proposta;

-- 12.5 parameters a point on average: 12 on every point, 13 on every other.
INSERT INTO proposta_parametro (COD_PROPOSTA_COMERCIAL, COD_PROPOSTA_PONTO_COLETA, COD_PARAMETRO, COD_IDENTIFICADOR, ID_USUARIO)
SELECT pc.COD_PROPOSTA_COMERCIAL, pc.CODIGO, 1 + k.seq % 5, pc.COD_IDENTIFICADOR, 1
  FROM proposta_ponto_coleta pc JOIN seq_1_to_13 k
 WHERE pc.COD_PROPOSTA_COMERCIAL > @base_proposta AND (k.seq <= 12 OR pc.CODIGO % 2 = 0);

SET @base_solicitacao = (SELECT COALESCE(MAX(CODIGO), 0) FROM solicitacao_ensaio);
INSERT INTO solicitacao_ensaio (NUMERO_SOLICIT, DATA, SOLICIT_CLIENTE, COD_PROPOSTA_COMERCIAL, PROPOSTA, VALOR_TOTAL, STATUS, FINANCEIRO, EM_COLETA, ID_USUARIO, DATA_ALTERACAO)
SELECT CONCAT(LPAD(s.seq, 6, '0'), '/S'), DATE_ADD(@inicio, INTERVAL (s.seq * @dias DIV @solicitacoes) DAY),
       @base_cliente + 1 + s.seq % @clientes, @base_proposta + 1 + s.seq % @propostas, 'S', 2500,
       IF(s.seq > @solicitacoes - 200, 'A', 'F'), 'SIM', IF(s.seq > @solicitacoes - 50, 1, 0), 1, NOW()
  FROM seq_1_to_10000000 s WHERE s.seq <= @solicitacoes;

INSERT INTO solicitacao_ponto_coleta (COD_SOLICITACAO_ENSAIO, LOCAL_COLETA, COD_MATRIZ, COD_PORTARIA, COD_IDENTIFICADOR, ID_USUARIO)
SELECT se.CODIGO, CONCAT('Ponto ', k.seq), 1, 1, CONCAT('P', k.seq), 1
  FROM solicitacao_ensaio se JOIN seq_1_to_2 k WHERE se.CODIGO > @base_solicitacao;

INSERT INTO solicitacao_parametro (COD_SOLICITACAO_ENSAIO, COD_SOLICITACAO_PONTO_COLETA, COD_PARAMETRO, COD_IDENTIFICADOR, ID_USUARIO)
SELECT sp.COD_SOLICITACAO_ENSAIO, sp.CODIGO, 1 + k.seq % 5, sp.COD_IDENTIFICADOR, 1
  FROM solicitacao_ponto_coleta sp JOIN seq_1_to_10 k WHERE sp.COD_SOLICITACAO_ENSAIO > @base_solicitacao;

-- Receivables: every other one paid; the open ones are past due but still
-- marked open, as before the day's first refresh.
INSERT INTO finan_contas_receber (DATA_LANCAMENTO, DATA_VENCIMENTO, CLIENTE, DESCRICAO, SOLICITACAO, FORMA_PAGAMENTO, CONDICAO_PAGAMENTO, VALOR, JUROSMULTA, VALORTOTAL, QTDPARCELAS, SITUACAO, DATA_PAGAMENTO, ID_CONTA, ID_USUARIO, DATA_ALTERACAO)
SELECT d.venc, d.venc, @base_cliente + 1 + d.seq % @clientes, CONCAT('Parcela ', d.seq),
       @base_solicitacao + 1 + d.seq % @solicitacoes, 1, 1, 833.33, 0, 833.33, '1/3',
       IF(d.seq % 2 = 0, 'P', 'A'), IF(d.seq % 2 = 0, d.venc, NULL), 1, 1, NOW()
  FROM (SELECT s.seq, DATE_SUB(@hoje, INTERVAL (1 + (s.seq * (@dias - 1) DIV @receber)) DAY) venc
          FROM seq_1_to_10000000 s WHERE s.seq <= @receber) d;

INSERT INTO finan_contas_pagar (DATA_LANCAMENTO, DATA_VENCIMENTO, TIPO_DESPESA, DESCRICAO, FORNECEDOR, FORMA_PAGAMENTO, CONDICAO_PAGAMENTO, VALOR, JUROSMULTA, VALORTOTAL, QTDPARCELAS, SITUACAO, DATA_PAGAMENTO, ID_CONTA, ID_USUARIO, DATA_ALTERACAO)
SELECT d.venc, d.venc, 'Despesa', CONCAT('Conta ', d.seq), 1, 1, 1, 400, 0, 400, '1/1',
       IF(d.seq % 5 = 0, 'A', 'P'), IF(d.seq % 5 = 0, NULL, d.venc), 1, 1, NOW()
  FROM (SELECT s.seq, DATE_ADD(@inicio, INTERVAL (s.seq * @dias DIV @pagar) DAY) venc
          FROM seq_1_to_10000000 s WHERE s.seq <= @pagar) d;

INSERT INTO finan_transacoes (REALIZADA_EM, TIPO, DESCRICAO, ID_CONTA, ID_CLIENTE, SALDO_ANTERIOR, VALOR_TRANSACAO, SALDO_ATUAL, ID_USUARIO)
SELECT DATE_ADD(@inicio, INTERVAL (s.seq * @dias DIV @transacoes) DAY), IF(s.seq % 3 = 0, 'D', 'C'),
       CONCAT('Movimento ', s.seq), 1, @base_cliente + 1 + s.seq % @clientes, 0, 100, 100, 1
  FROM seq_1_to_10000000 s WHERE s.seq <= @transacoes;

-- One proposal edited 1,006 times.
DELIMITER //
CREATE OR REPLACE PROCEDURE quenlora_bench_versoes(IN alvo INT, IN vezes INT)
BEGIN
  DECLARE i INT DEFAULT 0;
  WHILE i < vezes DO
    UPDATE proposta_comercial SET VLOR_PROPOSTA = VLOR_PROPOSTA + 1, DATA_ALTERACAO = NOW() WHERE CODIGO = alvo;
    SET i = i + 1;
  END WHILE;
END//
DELIMITER ;
CALL quenlora_bench_versoes(@base_proposta + 1, 1006);
DROP PROCEDURE quenlora_bench_versoes;

ANALYZE TABLE cad_clientes, proposta_comercial, proposta_ponto_coleta, proposta_parametro, solicitacao_ensaio,
              solicitacao_ponto_coleta, solicitacao_parametro, finan_contas_receber, finan_contas_pagar, finan_transacoes;
