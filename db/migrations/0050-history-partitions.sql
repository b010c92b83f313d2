-- History apart from current rows: every system-versioned table is
-- partitioned by system time, one partition of history per year (made by the
-- database itself as years pass: AUTO) and the current rows alone in their
-- own partition. A statement that does not ask for history reads the current
-- partition only, so the history's rows no longer share its indexes and
-- cost nothing to listings, searches and the overdue refresh.
--
-- Every version is kept: partitioning moves rows, it drops none. Tables
-- already partitioned are left alone, so the step is safe to repeat. Each
-- table is rebuilt once (a copy): on a large database run it outside working
-- hours.

DELIMITER //

CREATE OR REPLACE PROCEDURE quenlora_particionar_historico()
BEGIN
  DECLARE fim INT DEFAULT 0;
  DECLARE tabela VARCHAR(64);
  DECLARE tabelas CURSOR FOR
    SELECT t.TABLE_NAME FROM information_schema.TABLES t
     WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_TYPE = 'SYSTEM VERSIONED'
       AND NOT EXISTS (SELECT 1 FROM information_schema.PARTITIONS p
                        WHERE p.TABLE_SCHEMA = t.TABLE_SCHEMA AND p.TABLE_NAME = t.TABLE_NAME
                          AND p.PARTITION_NAME IS NOT NULL)
     ORDER BY t.TABLE_NAME;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET fim = 1;
  OPEN tabelas;
  repetir: LOOP
    FETCH tabelas INTO tabela;
    IF fim THEN
      LEAVE repetir;
    END IF;
    -- History partitions start at the year of the oldest version kept.
    SET @quenlora_sql = CONCAT('ALTER TABLE `', REPLACE(tabela, '`', '``'),
        '` PARTITION BY SYSTEM_TIME INTERVAL 1 YEAR STARTS TIMESTAMP''2020-01-01 00:00:00'' AUTO PARTITIONS 2');
    PREPARE quenlora_st FROM @quenlora_sql;
    EXECUTE quenlora_st;
    DEALLOCATE PREPARE quenlora_st;
  END LOOP;
  CLOSE tabelas;
END//

DELIMITER ;

CALL quenlora_particionar_historico();
DROP PROCEDURE quenlora_particionar_historico;
