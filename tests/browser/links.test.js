'use strict';
// The links of the pages the study server writes from a study's views, in a
// real browser over the real program's start-up: the language chosen on the
// language page goes on from view to view, and a framed view's links open in
// the whole window.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const support = require('./support.js');

// Two views of results added to the sample study after a page: "Vue A" links
// to "Vue B". The page counts among the views that links and the views panel
// number, so "Vue B" is view 2.
const views = [
	'\tFeuille', '\t\tNomFR=Page', '\t\tNom=Page', '\tFin',
	'\tArbre', '\t\tNomFR=Vue A', '\t\tNom=Vue A',
	'\t\tL\u00e9gende', '\t\t\tTexteFR=Vers B', '\t\t\tAction', '\t\t\t\tType=AllerVue', '\t\t\t\tParam1=Vue B',
	'\t\t\tFin', '\t\t\tRectangle=50 50 900 150', '\t\tFin', '\tFin',
	'\tArbre', '\t\tNomFR=Vue B', '\t\tNom=Vue B',
	'\t\tL\u00e9gende', '\t\t\tTexteFR=Ici la vue B', '\t\t\tRectangle=50 50 900 150', '\t\tFin', '\tFin',
];

function addViews(server) {
	const file = path.join(server.root, 'Etudes/enquete.hyp');
	const lines = fs.readFileSync(file, 'latin1').split('\r\n');
	while (lines.length > 0 && lines[lines.length - 1] === '')
		lines.pop();
	assert.equal(lines[lines.length - 1], 'Fin', 'the sample study ends with its views');
	lines.splice(lines.length - 1, 0, ...views);
	fs.writeFileSync(file, lines.join('\r\n') + '\r\n', 'latin1');
	// A translation file makes English one of the study's languages.
	fs.writeFileSync(path.join(server.root, 'Etudes/enqueteEN.txt'), '', 'latin1');
}

const parameter = (url, name) => new URL(url).searchParams.get(name);

test('the language chosen for a view goes on with its links', async (t) => {
	const server = await support.startServer('links');
	t.after(() => server.stop());
	addViews(server);
	const browser = await support.launchBrowser();
	t.after(() => browser.close());
	const page = await browser.newPage();
	const seen = support.watch(page);

	await page.goto(server.url('/enquete.hyp?query=results&view=Vue%20A&frames=0&lang=*'), { waitUntil: 'load' });
	await support.shot(page, 'links-languages');
	// As served, the language page writes each "&" of its links as "&amp;",
	// and shows no flag the site does not hold.
	const choice = await (await fetch(page.url())).text();
	const choices = [...choice.matchAll(/<td class="culture">(.*?)<a href="([^"]*)"/g)];
	assert.ok(choices.length >= 2, 'the language page offers French and English');
	for (const [, before, href] of choices) {
		assert.doesNotMatch(href, /&(?!amp;)/, `no raw "&" in the language link (${href})`);
		assert.doesNotMatch(before, /<img/, `no flag asked for that the site does not ship (${before})`);
	}
	const english = await page.$$eval('td.culture a', (links) => links.map((a) => a.href).filter((h) => /lang=EN/.test(h)));
	assert.equal(english.length, 1, 'the language page offers English');
	await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('td.culture a[href*="lang=EN"]')]);
	assert.equal(parameter(page.url(), 'lang'), 'EN');
	assert.match(await page.evaluate(() => document.body.innerText), /Vers B/);

	// As served, the link writes each "&" of its address as "&amp;".
	const served = await (await fetch(page.url())).text();
	const written = [...served.matchAll(/<a href="([^"]*)" class="button_link"/g)].map((m) => m[1]);
	assert.equal(written.length, 1, 'the view has its link');
	assert.match(written[0], /&amp;lang=EN/);
	assert.doesNotMatch(written[0], /&(?!amp;)/, `no raw "&" in the link (${written[0]})`);

	const toB = await page.$eval('a.button_link', (a) => a.href);
	assert.equal(parameter(toB, 'query'), 'results', `the link goes to a view (${toB})`);
	assert.equal(parameter(toB, 'lang'), 'EN', `the link keeps the language (${toB})`);
	assert.equal(parameter(toB, 'frames'), '0', `the link keeps the page form (${toB})`);
	await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('a.button_link')]);
	assert.match(await page.evaluate(() => document.body.innerText), /Ici la vue B/, 'the link shows "Vue B"');
	assert.equal(parameter(page.url(), 'lang'), 'EN');

	// In frames, the view's link opens in the whole window, which keeps the language.
	await page.goto(server.url('/enquete.hyp?query=results&view=Vue%20A&lang=EN'), { waitUntil: 'load' });
	let clicked = false;
	for (const frame of page.frames()) {
		const link = await frame.$('a.button_link');
		if (link === null)
			continue;
		assert.equal(await link.evaluate((a) => a.target), '_parent', 'a framed view links into the whole window');
		await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), link.click()]);
		clicked = true;
		break;
	}
	assert.ok(clicked, 'the framed view shows its link');
	assert.equal(parameter(page.url(), 'lang'), 'EN');
	assert.equal(parameter(page.url(), 'view'), '2');
	await support.shot(page, 'links-framed');
	const shows = async (text) => {
		for (const frame of page.frames())
			if ((await frame.evaluate(() => document.body ? document.body.innerText : '')).includes(text))
				return true;
		return false;
	};
	assert.ok(await shows('Ici la vue B'), 'the framed link shows "Vue B"');

	// The views panel's entries open the views they name.
	for (const name of ['Vue A', 'Vue B']) {
		let entry = null;
		for (const frame of page.frames()) {
			const links = await frame.$$('td a[target="_parent"]');
			for (const link of links)
				if ((await link.evaluate((a) => a.textContent)) === name)
					entry = link;
			if (entry !== null)
				break;
		}
		assert.ok(entry !== null, `the views panel offers "${name}"`);
		await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), entry.click()]);
		assert.ok(await shows(name === 'Vue A' ? 'Vers B' : 'Ici la vue B'), `the panel's entry shows "${name}"`);
	}
	assert.deepEqual(seen.errors, [], 'no page has a script or console error');
	assert.deepEqual(seen.refused, [], 'no request fails or answers 404');
});
