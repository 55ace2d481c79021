'use strict';
// Respondents in a real browser are routed as the desktop form routes them:
// the sample questionnaire with a jump (those of the West go from "region"
// to "avis", page 3) and a hidden page (the questions of page 2 shown to men
// only). "Précédent" goes back to the page the respondent came from, and
// the answers file holds what each one answered, nothing of a page skipped.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const support = require('./support.js');

// Edits a study file in place: its bytes are Windows-1252, its lines CR LF.
function replaceIn(file, from, to) {
	const text = fs.readFileSync(file, 'latin1');
	assert.ok(text.includes(from), `${path.basename(file)} holds ${JSON.stringify(from)}`);
	fs.writeFileSync(file, text.replace(from, to), 'latin1');
}

function addRouting(server) {
	const studies = path.join(server.root, 'Etudes');
	replaceIn(path.join(studies, 'enquete.que'), 'Options\r\nFin\r\n', [
		'Options', '\tRenvoisActifs=1', 'Fin', 'Renvois', '\tRenvoi', '\t\tD\u00e9part=1', '\t\tArriv\u00e9e=6',
		'\t\tType=0', '\t\tStrate', '\t\t\tActive=0', '\t\t\tFiltre', '\t\t\t\tOp\u00e9rateur=-1', '\t\t\t\tVariable=1',
		'\t\t\t\tCompris=1', '\t\t\t\tModalit\u00e9s=0 0 0 0 1', '\t\t\t\tNum\u00e9rique=0', '\t\t\tFin', '\t\tFin', '\tFin',
		'Fin', ''].join('\r\n'));
	for (const variable of ['note', 'age', 'revenu'])
		replaceIn(path.join(studies, 'enquete.hyp'), `\t\t\tVariable=${variable}\r\n`,
			`\t\t\tVariable=${variable}\r\n\t\t\tVisibilit\u00e9\r\n\t\t\t\tExpression=sexe = 1\r\n\t\t\tFin\r\n`);
}

const shownPage = (page) => page.$eval('input[type="hidden"][name="page"]', (input) => input.value);

async function expectPage(page, number, why) {
	assert.equal(await shownPage(page), String(number), why);
	// The page shows its own questions: page 1 "sexe", page 2 "note", page 3 "avis".
	const field = { 1: 'v1', 2: 'v4', 3: 'v7' }[number];
	assert.ok(await page.$(`input[name="${field}"]:not([type="hidden"]), textarea[name="${field}"]`),
		`page ${number} shows ${field} (${why})`);
}

const respondents = [
	{ name: 'a man of the West', sexe: 1, region: 4, route: [1, 3], avis: 'par le saut' },
	{ name: 'a woman of the South', sexe: 2, region: 2, route: [1, 3], avis: 'page 2 cach\u00e9e' },
	{ name: 'a man of the North', sexe: 1, region: 1, route: [1, 2, 3], avis: 'toutes les pages' },
];

test('a questionnaire with a jump and a hidden page routes each respondent as the desktop form does', async (t) => {
	const server = await support.startServer('routing');
	t.after(() => server.stop());
	addRouting(server);
	const browser = await support.launchBrowser();
	t.after(() => browser.close());
	const before = support.readAnswers(server).length;
	const page = await browser.newPage();
	const seen = support.watch(page);

	for (const [n, who] of respondents.entries()) {
		await page.goto(server.url('/enquete.hyp?query=input&form=Questionnaire'), { waitUntil: 'load' });
		await expectPage(page, 1, `${who.name} starts on page 1`);
		await support.clickChoice(page, 'v1', who.sexe);
		await support.clickChoice(page, 'v2', who.region);
		await support.clickChoice(page, 'v3', 1);
		await support.press(page, 'Suivant');
		await expectPage(page, who.route[1], `${who.name} goes on to page ${who.route[1]}`);
		await support.shot(page, `routing-${n + 1}-after-page-1`);
		// Back to the page the respondent came from, and on again.
		await support.press(page, 'Pr\u00e9c\u00e9dent');
		await expectPage(page, 1, `${who.name} comes back to page 1`);
		await support.press(page, 'Suivant');
		await expectPage(page, who.route[1], `${who.name} is routed the same way again`);
		if (who.route.length === 3) {
			await support.clickChoice(page, 'v4', 3);
			await support.typeInto(page, 'v5', '40');
			await support.typeInto(page, 'v6', '1500');
			await support.press(page, 'Suivant');
			await expectPage(page, 3, `${who.name} goes on to page 3`);
			await support.press(page, 'Pr\u00e9c\u00e9dent');
			await expectPage(page, 2, `${who.name} comes back to page 2`);
			await support.press(page, 'Suivant');
			await expectPage(page, 3, `${who.name} goes on to page 3 again`);
		}
		await support.typeInto(page, 'v7', who.avis);
		const send = await page.$$eval('input[type="submit"]',
			(all) => all.map((b) => b.value).filter((v) => v !== 'Pr\u00e9c\u00e9dent'));
		assert.equal(send.length, 1, `the last page has one send button (${send.join(', ')})`);
		await support.press(page, send[0]);
		assert.match(await page.evaluate(() => document.body.innerText), /Merci de votre participation/);
	}
	assert.deepEqual(seen.errors, [], 'no page has a script or console error');
	assert.deepEqual(seen.refused, [], 'no request fails, answers 404 or redirects to itself');
	assert.deepEqual(seen.dialogs, [], 'no page shows a message');

	await server.stop();
	const rows = support.readAnswers(server);
	assert.equal(rows.length, before + respondents.length, 'one observation more per respondent');
	for (const [n, who] of respondents.entries()) {
		const stored = rows[before + n];
		assert.equal(stored.sexe, String(who.sexe), `${who.name}: sexe`);
		assert.equal(stored.region, String(who.region), `${who.name}: region`);
		assert.equal(stored.avis, who.avis, `${who.name}: avis`);
		const skipped = who.route.length === 2;
		assert.equal(stored.note, skipped ? '' : '3', `${who.name}: note ${skipped ? 'never asked' : 'as given'}`);
		assert.equal(stored.age, skipped ? '' : '40', `${who.name}: age`);
	}
});
